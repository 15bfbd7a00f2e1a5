#include "velkor/fsa/containers/ContainerState.h"

FsaContainerState& FsaContainerStateOf(FSAAPI_CONTEXT& context) {
  if (!context.containerState) context.containerState = std::make_unique<FsaContainerState>();
  return static_cast<FsaContainerState&>(*context.containerState);
}
