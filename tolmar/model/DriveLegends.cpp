#include "tolmar/model/DriveLegends.h"

#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/model/KfxData.h"

namespace tolmar {

std::string pdInfoLegendText(bool altWording) {
  if (altWording) {
    return "EID=Enclosure Device ID|Slt=Drive Bay No|DID=Device ID|DG=Arrays\n"
           "DHS=Dedicated Spare Drive|UGood=Unconfigured Good|GHS=Global Spare Drive\n"
           "UBad=Unconfigured Bad|Sntze=Sanitize|Onln=Online|Offln=Offline|Intf=Interface\n"
           "Med=Media Type|SED=Self Encryptive Drive|PI=Data Integrity Info\n"
           "SeSz=Sector Size|Sp=Spun|U=Up|D=Down|T=Transition|F=Foreign\n"
           "UGUnsp=UGood Unsupported|UGShld=UGood shielded|HSPShld=Spare shielded\n"
           "CFShld=Configured shielded|Cpybck=CopyBack|CBShld=Copyback Shielded\n"
           "UBUnsp=UBad Unsupported|Rbld=Rebuild\n";
  }
  return "EID=Enclosure Device ID|Slt=Slot No|DID=Device ID|DG=DriveGroup\n"
         "DHS=Dedicated Hot Spare|UGood=Unconfigured Good|GHS=Global Hotspare\n"
         "UBad=Unconfigured Bad|Sntze=Sanitize|Onln=Online|Offln=Offline|Intf=Interface\n"
         "Med=Media Type|SED=Self Encryptive Drive|PI=PI Eligible\n"
         "SeSz=Sector Size|Sp=Spun|U=Up|D=Down|T=Transition|F=Foreign\n"
         "UGUnsp=UGood Unsupported|UGShld=UGood shielded|HSPShld=Hotspare shielded\n"
         "CFShld=Configured shielded|Cpybck=CopyBack|CBShld=Copyback Shielded\n"
         "UBUnsp=UBad Unsupported|Rbld=Rebuild\n";
}

std::string jbodInfoLegendText(bool altWording) {
  return std::string("ID=JBOD Target ID|EID=Enclosure Device ID|") +
         (altWording ? "Slt=Drive Bay No" : "Slt=Slot No") +
         "|DID=Device ID|Onln=Online\n"
         "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n"
         "SED=Self Encryptive Drive|PI=Protection Info|Sp=Spun|U=Up|D=Down\n";
}

std::string epdInfoLegendText(bool altWording, bool epdTable) {
  std::string text = epdTable ? "ID=EPD ID" : "ID=JBOD ID";
  text += altWording ? "|EID=Enclosure Device ID|Slt=Drive Bay No|DID=Device ID|Onln=Online\n"
                     : "|EID=Enclosure Device ID|Slt=Slot No|DID=Device ID|Onln=Online\n";
  // The alternative wording of the emulated-drive table joins with dashes.
  text += altWording && epdTable ? "Offln-Offline|Intf-Interface|Med-Media Type|SeSz-Sector Size\n"
                                 : "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n";
  return text;
}

std::string PdDataKfx::getPdInfoLegend() { return pdInfoLegendText(oem3Wording); }
std::string PdDataKfx::getJbodInfoLegend() { return jbodInfoLegendText(oem3Wording); }
std::string VdDataKfx::getEpdInfoLegend(bool epdTable) {
  return epdInfoLegendText(oem3Wording, epdTable);
}

}  // namespace tolmar
