// The controller's Sealvault (encryption) state: what is configured, locked
// and counted; never a password or key itself.
#pragma once

class Adapter;

namespace velkor::cli {

void printEncryptionInformation(const Adapter* adapter);

}  // namespace velkor::cli
