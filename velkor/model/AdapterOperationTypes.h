// Types that the controller operations pass through to the back end.
#pragma once

#include <cstdint>

enum EnumAdapterDiagType : int32_t {};
enum EnumBackgroundActivityCommand : int32_t {};
enum EnumBackupUnitCommand : int32_t {};
enum EnumBackupUnitSubComamnd : int32_t {};
enum EnumBiosMode : int32_t {};
enum EnumBuFlashUpdateRequest : int32_t {};
enum EnumControllerReserType : int32_t {};
enum EnumCpldCommand : int32_t {};
enum EnumDeleteAllLDForceOption : int32_t {};
enum EnumDeviceLogErrorCounter : int32_t {};
enum EnumEncryptionAccountRole : int32_t {};
enum EnumHardwareDiagSubTask : int32_t {};
enum EnumHardwareType : int32_t {};
enum EnumLogTypeRequest : int32_t {};
enum EnumMfgUpdateRequest : int32_t {};
enum EnumOFACommand : int32_t {};
enum EnumOOBInterfaceCmd : int32_t {};
enum EnumSaveCustomDefaultCommand : int32_t {};
enum EnumSetBiosParamsCommand : int32_t {};
enum EnumUARTControlSubCommand : int32_t {};

struct BuFlashUpdateRequestStruct;
struct BuOperationResponseStruct;
struct ERROR_TUNABLE_PARAM_STRUCT;
struct EncryptionParamsStructure;
struct FairnessParamDetails;
struct GenericRecord;
struct HARDWARE_DIAG_STATUS_STRUCT;
struct I2C_CONFIGURATION_STRUCT_DETAILS;
struct MCTP_CONFIGURATION_STRUCT_DETAILS;
struct MfgUpdateRequestStruct;
struct PERF_MODE_PARAMS;
struct _DFE_RESP_STRUCT;
struct _OBSI_REQ_RESP_STRUCT;
struct _SERDES_REQ_RESP_STRUCT;
