#include "tolmar/processors/ctrlshow/Legends.h"

namespace tolmar::legends {

std::string pdInfo(bool altWording) {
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

std::string vdInfo(bool altWording, int kind) {
  const std::string line3 =
      "Optl=Optimal|dflt=Default|RO=Read Only|RW=Read Write|HD=Hidden|TRANS=TransportReady\n";
  const std::string line4 =
      "B=Blocked|Consist=Consistent|R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack\n";
  const std::string line6 = "Check Consistency\n";
  if (altWording) {
    return "DG=Arrays|VD=Virtual Drive/Logical Drive|Rec=Recovery\n"
           "Tvn=Tiervane|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n" +
           line3 + line4 +
           "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n" + line6;
  }
  const std::string line1 = "VD=Virtual Drive| DG=Drive Group|Rec=Recovery\n";
  if (kind == 2) {
    return line1 +
           "Tvn=Tiervane|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n" +
           line3 + line4 +
           "FWB=Force WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n" + line6;
  }
  return line1 + "Tvn=Tiervane|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n" + line3 +
         line4 + "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n" +
         line6;
}

}  // namespace tolmar::legends
