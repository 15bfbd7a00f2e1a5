#include "velkor/tavor/core/DeviceEventPublisher.h"

namespace Core {

bool DeviceEventPublisher::findSubscriber(Common::shared_ptr<DeviceEventSubscriber> subscriber) const {
  for (const auto& s : subscribers_)
    if (s.get() == subscriber.get()) return true;
  return false;
}

void DeviceEventPublisher::Attach(Common::shared_ptr<DeviceEventSubscriber> subscriber) {
  if (!findSubscriber(subscriber)) subscribers_.push_back(subscriber);
}

void DeviceEventPublisher::Notify(Common::shared_ptr<Device> device) {
  for (const auto& s : subscribers_)
    if (s) s->OnDeviceEvent(device);
}

}  // namespace Core
