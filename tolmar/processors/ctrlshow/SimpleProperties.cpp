#include "tolmar/processors/ctrlshow/SimpleProperties.h"

#include <cstdio>

#include "tolmar/grammar/TokenIds.h"
#include "tolmar/model/Adapter.h"

namespace tolmar {

namespace {

// Reads a getter of any unsigned width into 32 bits.
template <typename T, int32_t (Adapter::*Getter)(T*)>
int32_t readAs(Adapter* adapter, uint32_t* value) {
  T raw{};
  int32_t status = (adapter->*Getter)(&raw);
  if (status == 0) *value = static_cast<uint32_t>(raw);
  return status;
}

using PT = PropertyText;

const SimpleProperty kProperties[] = {
    {tok::TOKEN_BGIRATE, "BGI Rate", "", "", &readAs<uint8_t, &Adapter::getbgiRate>, PT::kFormat,
     "%d%%", "getbgiRate failed"},
    {tok::TOKEN_RECONRATE, "%s", "TransRate", "ReconRate", &readAs<uint8_t, &Adapter::getreconRate>,
     PT::kFormat, "%d%%", "get%s failed"},
    {tok::TOKEN_SPINUPDRVCNT, "Spin Up Drive Count", "", "",
     &readAs<uint8_t, &Adapter::getspinupDriveCount>, PT::kFormat, "%d",
     "getSpinupDriveCount failed"},
    {tok::TOKEN_SPINUPDELAY, "Spin Up Delay", "", "", &readAs<uint8_t, &Adapter::getspinupDelay>,
     PT::kFormat, "%d second(s)", "getspinupDelay failed"},
    {tok::TOKEN_CACHEFLUSH, "Cache Flush", "", "", &readAs<uint32_t, &Adapter::getCacheBypassState>,
     PT::kOneIsDisabled, "", "getCacheBypassState failed"},
    {tok::TOKEN_ECCBUCKETSIZE, "EccBucketSize", "", "",
     &readAs<uint8_t, &Adapter::getEccBucketSize>, PT::kFormat, "%d", "getEccBucketSize failed"},
    {tok::TOKEN_ECCBUCKETLEAKRATE, "EccBucketLeakRate", "", "",
     &readAs<uint16_t, &Adapter::getEccBucketLeakRate>, PT::kFormat, "%d min",
     "getEccBucketLeakRate failed"},
    {tok::TOKEN_ABORTCCONERROR, "AbortCCOnError", "", "",
     &readAs<uint8_t, &Adapter::getAbortCCOnError>, PT::kOneIsOn, "", "getAbortCCOnError failed"},
    {tok::TOKEN_ALLOWBOOTWITHPINNEDCACHE, "Boot With Pinned Cache", "", "",
     &readAs<uint8_t, &Adapter::getBootWithPinnedCacheState>, PT::kOneIsOn, "",
     "getBootWithPinnedCacheState failed"},
    {tok::TOKEN_LOADBALANCE, "Load Balance", "", "",
     &readAs<uint32_t, &Adapter::getLoadBalanceState>, PT::kLoadBalance, "",
     "getLoadBalanceState failed"},
    {tok::TOKEN_USEFDEONLYENCRYPT, "Use FDE Only Encrypt", "", "",
     &readAs<uint32_t, &Adapter::getUseFDEOnlyEncrypt>, PT::kOneIsOn, "",
     "getUseFDEOnlyEncrypt failed"},
    {tok::TOKEN_REBUILDRATE, "Rebuildrate", "", "", &readAs<uint8_t, &Adapter::getRebuildRate>,
     PT::kFormat, "%d%%", "getRebuildRate failed"},
    {tok::TOKEN_PATROLREADRATE, "Patrol Read Rate", "", "",
     &readAs<uint8_t, &Adapter::getpatrolReadRate>, PT::kFormat, "%d%%",
     "Failed to get Patrol Read Rate"},
    {tok::TOKEN_CCRATE, "CC Rate", "", "", &readAs<uint8_t, &Adapter::getccRate>, PT::kFormat,
     "%d%%", "getccRate failed"},
    {tok::TOKEN_SGPIOFORCE, "SGPIOFORCE", "", "", &readAs<uint8_t, &Adapter::getForceSGPIO>,
     PT::kNonZeroIsOn, "", "SGPIOFORCE failed"},
    {tok::TOKEN_AUTOREBUILD, "AutoRebuild", "", "", &readAs<uint8_t, &Adapter::getautoRbldState>,
     PT::kOneIsOff, "", "getautoRbldState failed"},
    {tok::TOKEN_SMARTPOLLINTERVAL, "SmartPollInterval", "", "",
     &readAs<uint16_t, &Adapter::getpredFailPollInterval>, PT::kFormat, "%d sec",
     "getpredFailPollInterval failed"},
    {tok::TOKEN_OCR, "Online Controller Reset", "", "",
     &readAs<uint8_t, &Adapter::getOnlineCtrlResetState>, PT::kZeroIsOn, "",
     "getOnlineCtrlResetState failed"},
    {tok::TOKEN_CACHEBYPASS, "Cache By Pass", "", "",
     &readAs<uint32_t, &Adapter::getCacheBypassState>, PT::kZeroIsOn, "",
     "getCacheBypassState failed"},
    {tok::TOKEN_PRCORRECTCONFGUREDAREAS, "PR Correct UnConfigured Areas", "", "",
     &readAs<uint32_t, &Adapter::getPrCorrectUncfgdAreas>, PT::kOneIsOn, "",
     "getPrCorrectUncfgdAreas failed"},
    {tok::TOKEN_MNCQ, "NCQ", "", "", &readAs<uint32_t, &Adapter::getNCQState>, PT::kZeroIsOn, "",
     "getNCQState failed"},
    {tok::TOKEN_MAINTAINPDFAILHISTORY, "maintainPdFailHistory", "", "",
     &readAs<uint8_t, &Adapter::getMaintPDFailHistState>, PT::kOneIsOn, "",
     "getMaintPDFailHistState failed"},
    {tok::TOKEN_RESTOREHOTSPAREONINSERTION, "restore%sOnInsertion", "Spare", "Hot Spare",
     &readAs<uint8_t, &Adapter::getRestoreHotSpareOnInsertState>, PT::kOneIsOn, "",
     "getRestoreHotSpareOnInsertState failed"},
    {tok::TOKEN_BATTERYWARNING, "BatteryWarning", "", "",
     &readAs<uint8_t, &Adapter::getBatteryWarningState>, PT::kZeroIsOn, "",
     "getBatteryWarningState failed"},
    {tok::TOKEN_CACHEFLUSH_INTERVAL, "Cache Flush Interval", "", "",
     &readAs<uint8_t, &Adapter::getcacheFlushInterval>, PT::kFormat, "%d sec",
     "getcacheFlushInterval failed"},
    {tok::TOKEN_MCOERCIONMODE, "Coercion Mode", "", "", &readAs<uint8_t, &Adapter::getcoercionMode>,
     PT::kCoercion, "", "getcoercionMode failed"},
    {tok::TOKEN_ACTIVITYFORLOCATE, "Use Disk Activity For Locate", "", "",
     &readAs<uint8_t, &Adapter::isDiskActivityUsedForLocate>, PT::kOneIsOn, "",
     "isDiskActivityUsedForLocate failed"},
};

std::string withWord(const char* pattern, const std::string& word) {
  std::string text = pattern;
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, word);
  return text;
}

}  // namespace

const SimpleProperty* findSimpleProperty(uint16_t key) {
  for (const SimpleProperty& property : kProperties) {
    if (property.key == key) return &property;
  }
  return nullptr;
}

std::string simplePropertyLabel(const SimpleProperty& property, bool altWording) {
  return withWord(property.label, altWording ? property.altWord : property.word);
}

std::string simplePropertyText(const SimpleProperty& property, uint32_t value) {
  switch (property.text) {
    case PT::kFormat: {
      char text[100];
      std::snprintf(text, sizeof text, property.format, static_cast<int>(value));
      return text;
    }
    case PT::kOneIsOn:
      return value == 1 ? "ON" : "OFF";
    case PT::kZeroIsOn:
      return value == 0 ? "ON" : "OFF";
    case PT::kNonZeroIsOn:
      return value != 0 ? "ON" : "OFF";
    case PT::kOneIsOff:
      return value == 1 ? "OFF" : "ON";
    case PT::kOneIsDisabled:
      return value == 1 ? "Disabled" : "Enabled";
    case PT::kLoadBalance:
      return value == 0 ? "ON" : value == 1 ? "OFF" : "";
    case PT::kCoercion:
      return value == 0 ? "Disabled" : value == 2 ? "1GB" : "128MB";
  }
  return std::string();
}

std::string simplePropertyFailure(const SimpleProperty& property, bool altWording) {
  return withWord(property.failure, simplePropertyLabel(property, altWording));
}

}  // namespace tolmar
