// Emulated machines with third-family controllers for the discovery and
// transport tests.
#pragma once

#include <string>

namespace zorvathtest {

// Two RAID-driver hosts (host 3 on bus 3, host 1 on bus 1) and one
// software-RAID host (host 7 on bus 2).
inline const char* kThreeControllers = R"({
  "controllers": [
    {"family": "zorvath", "host": 3, "pci": "0000:03:00.0",
     "info": {"vendorId": 4660, "deviceId": 22136, "subVendorId": 39612, "subDeviceId": 57072,
              "productName": "Zorvath ZR56-16R", "serialNumber": "SKB0001"},
     "drives": [{"deviceId": 8, "enclosure": 252, "slot": 0}],
     "virtualDrives": [{"target": 0, "exposed": true}]},
    {"family": "zorvath", "host": 1, "pci": "0000:01:00.0",
     "info": {"vendorId": 4096, "deviceId": 16, "productName": "Zorvath ZR54-08"}},
    {"family": "zorvath", "host": 7, "pci": "0000:02:00.0", "driver": "zorvsr",
     "info": {"vendorId": 4096, "deviceId": 17, "productName": "Zorvath SW RAID"}}
  ]
})";

inline const char* kOneController = R"({
  "controllers": [
    {"family": "zorvath", "host": 5, "pci": "0000:05:00.0",
     "info": {"vendorId": 4096, "deviceId": 20, "productName": "Zorvath ZR56-08"},
     "drives": [{"deviceId": 8, "enclosure": 252, "slot": 0},
                {"deviceId": 9, "enclosure": 252, "slot": 1}],
     "virtualDrives": [{"target": 0}, {"target": 1}]}
  ]
})";

}  // namespace zorvathtest
