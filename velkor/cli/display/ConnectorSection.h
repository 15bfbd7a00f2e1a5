// The controller's connectors with their lanes and the SAS phys behind them.
#pragma once

class Adapter;

namespace velkor::cli {

// form 0: a section of its own; form 1: a sub-section of the controller.
void printConnectors(const Adapter* adapter, int form);
// 1 when some connector runs in mode 2 or 3 and is not in transit mode.
int controllerHasRAIDConnector(const Adapter* adapter);

}  // namespace velkor::cli
