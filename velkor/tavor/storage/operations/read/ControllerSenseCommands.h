// The controller sense commands that the controller information read sends
// besides those the visit hands over: the out-of-band management senses
// (BMIC 80h, told apart by their address word) and the controller
// parameters.
#pragma once

#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

using SenseOOBMessageInterface = SenseSubOperationCommand<SenseOOBMessageInterfaceTrait, 0x00060000u>;
using SenseI2CInfo = SenseSubOperationCommand<SenseI2CInfoTrait, 0x00010000u>;
using SenseMCTPInfo = SenseSubOperationCommand<SenseMCTPInfoTrait, 0x00020000u>;
using SenseControllerParameters = SenseControllerCommand<SenseControllerParametersTrait>;
