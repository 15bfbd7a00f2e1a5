#include "velkor/model/AddrFields.h"

#include "velkor/model/ModelIds.h"
#include "velkor/model/Writer.h"
#include "velkor/support/Addr.h"

namespace addrfields {

void write(Writer& w, const Addr& a, bool all) {
  auto id = [&](const char* name, unsigned long value) {
    if (all || value != kModelIdUnset) w.writeULong(name, value);
  };
  id("controllerID", a.getAdapterID());
  id("arrayID", a.getArrayID());
  id("logicalDriveID", a.getLogicalDriveID());
  id("channelID", a.getChannelID());
  id("deviceID", a.getDeviceID());
  if (all || a.getChunkID() != kModelChunkIdUnset) w.writeBlockT("chunkID", a.getChunkID());
  id("itemID", a.getItemID());
  id("phyID", a.getSASPhyID());
}

void write2(Writer& w, const Addr2& a, bool all) {
  if (all || a.getKestlibType() != 0) w.writeInt("kestlibType", static_cast<int>(a.getKestlibType()));
  write(w, static_cast<const Addr&>(a), all);
}

}  // namespace addrfields
