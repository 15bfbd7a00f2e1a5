#include "tolmar/processors/ctrlshow/Legends.h"

#include "tolmar/model/DriveLegends.h"

namespace tolmar::legends {

std::string pdInfo(bool altWording) { return pdInfoLegendText(altWording); }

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
