// Text of SMP response frames: a decoded part for the four functions the
// program knows and a hexadecimal dump of the frame.
#pragma once

#include "velkor/support/Buffer.h"

namespace velkor::cli {

void printSMPResponse(unsigned char function, const Buffer& response, bool ascii, bool compact);
void printSMPReportGeneralResponse(const Buffer& response, bool ascii, bool compact);
void printSMPReportManufacturerResponse(const Buffer& response, bool ascii);
void printSMPDiscoverFunctionResponse(const Buffer& response, bool ascii, bool compact);
void printSMPPhyErrorLogResponse(const Buffer& response, bool ascii, bool compact);
void printSMPRawData(const Buffer& response, bool compact);
void printSMPRawDataWithAscii(const Buffer& response);
// 1 when the response's function result allows printing it; otherwise the
// reason is printed and 0 returned.
int validateSMPResponse(const Buffer& response);

}  // namespace velkor::cli
