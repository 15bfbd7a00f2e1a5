// The controller's encryption state, as the controller information read
// publishes it: capability, bypass mode and status word from the identify
// buffers, then the key-management, password and recovery state from the
// encryption sense commands (BMIC 1Eh, one sub-command each).
//
// No password, key or recovery answer is ever read into an attribute: the
// senses publish states, flags and counters only, and the recovery record
// gives up its question and nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations::controller_info {

// Called once per read from the identity step, with the read's IDENTIFY
// CONTROLLER and SENSE FEATURE buffers and whether the feature pages may be
// used.
void publishEncryptionInfo(Schema::ArrayController& controller, const std::vector<uint8_t>& identify,
                           const std::vector<uint8_t>& senseFeature, bool featurePagesSupported);

namespace encryption {

// What the identify words tell the sense steps of one call.
struct Call {
  Schema::ArrayController& controller;
  bool standalone = false;          // dwEncryptionStatus 0x00000004
  bool recoveryParamsSet = false;   // dwEncryptionStatus 0x00010000
  bool featureBreakout = false;     // page 7/1 bFlags1 0x40
  bool oneButton = false;           // the recovery question is the one-button setup's
};

// The sense steps in the order the read runs them. Every step sends its
// own command and a failure leaves out only that step's attributes.
void publishOneButtonMode(Call& call);       // recovery parameters (sub-command 3)
void publishLocalKeyCache(Call& call);       // sub-command 1
void publishBootPasswordStatus(Call& call);  // sub-command 6
void publishOneButtonSetupError(Call& call);
void publishPasswordStatus(Call& call);      // sub-command 9
void publishKeyManagerStatus(Call& call);    // sub-command 10
void publishKeyBootStatus(Call& call);       // sub-command 8
void publishInitialKeyStatus(Call& call);    // sub-command 7
void publishEnabledFeatures(Call& call);     // sub-command 13
void publishRecoveryQuestion(Call& call);    // sub-command 3 again

}  // namespace encryption

}  // namespace Operations::controller_info
