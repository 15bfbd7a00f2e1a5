#include "velkor/fsa/containers/ContainerClear.h"

#include <array>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/LogicalDriveCreate.h"

namespace {

constexpr unsigned kCtZeroContainerSpace = 59;
constexpr uint32_t kWholeContainer = 0xFFFFFFFF;
constexpr uint32_t kFileSystemArea = 64;

struct ClearKind {
  uint32_t area;
  uint32_t ok;
  uint32_t known;
  FSA_STATUS knownStatus;
  FSA_STATUS otherwise;
};
constexpr ClearKind kZero{kWholeContainer, 159, 161, 609, 106};
constexpr ClearKind kFileSystem{kFileSystemArea, 153, 154, 41, 45};

void clear(FSAAPI_CONTEXT* c, uint32_t container, const ClearKind& kind, bool announce) {
  // The change must be announced: without an event channel nothing is sent.
  if (announce && !FsaHasEventChannel(c)) FsaRaise(FSA_STS_NOT_IMPLEMENTED);
  unsigned p1 = container, p2 = kind.area, p3 = 0;
  CT_SendReceiveFIB(c, kCtZeroContainerSpace, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 1);
  if (p1 == kind.known) FsaRaise(kind.knownStatus);
  if (p1 != kind.ok) FsaRaise(kind.otherwise);
  if (announce) FsaSendContainerEvent(c, kFsaEventContentsChanged, container);
}

}  // namespace

void CT_Zero(FSAAPI_CONTEXT* c, uint32_t container) { clear(c, container, kZero, true); }

void CT_ClearFileSystem(FSAAPI_CONTEXT* c, uint32_t container, int announce) {
  clear(c, container, kFileSystem, announce != 0);
}

bool FsaHasEventChannel(FSAAPI_CONTEXT* c) { return FsaContainerStateOf(*c).sendEvent != nullptr; }

void FsaSendContainerEvent(FSAAPI_CONTEXT* c, uint32_t code, uint32_t container) {
  auto* send = FsaContainerStateOf(*c).sendEvent;
  if (send == nullptr) FsaRaise(FSA_STS_NOT_IMPLEMENTED);
  const tag_FSA_CONTAINER id = FsaStandardContainerId(c, container);
  std::array<uint8_t, 12> details{};
  common::ByteWriter w(details);
  w.u32le(0, id.number);
  w.u32le(4, id.uid);
  w.u32le(8, id.adapterSerial);
  send(c, code, details.data());
}
