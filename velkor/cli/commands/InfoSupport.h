// What the information commands share: the controller word, the controller
// of the current tree, section banners, the debug trace lines and labelled
// field lines.
#pragma once

#include <string>
#include <vector>

class Adapter;
class Addr;
class KestlibPlugin;
class RaidObject;

namespace velkor::cli {

// The word equals the keyword, case aside.
bool wordIs(const char* word, const char* keyword);
// The text is "Cache", case aside (cache arrays and cache logical drives).
bool isCacheText(const char* text);
// The objects of a class under root, in the display order of the class.
std::vector<RaidObject*> objectsOf(RaidObject* root, const char* className);
// A decimal word as the command line gives it (kInvalidNumber otherwise).
bool isDecimalWord(const char* word);
// Reads the controller number of word 2 into index (the number less one):
// 0, 3 when the word is missing, 6 when it names no controller.
int readControllerWord(char** words, int count, int& index);
// The controller with that index in the library's current tree, or null.
Adapter* findController(KestlibPlugin* lib, long index);
// The controller that word 2 names, in the current tree: 0 with index and
// adapter set, else readControllerWord's answer or 6 (no such controller).
int addressedController(char** words, int count, KestlibPlugin* lib, int& index, Adapter*& adapter);
// The object at an address of the current tree, or null.
RaidObject* findObject(KestlibPlugin* lib, const Addr& addr);
// A controller of the second line (feature featVantleArrayController is 1).
bool isVantleArray(const Adapter* adapter);
// Every controller runs in HBA functional mode.
bool isHbaOnlySystem();
// 70 hyphens, the title (which brings its own line break), 70 hyphens, on
// standard output.
void printBanner(const char* title);
// "%s: arguments valid\n" and "%s: EXECUTING\n" on standard error in debug
// runs.
void traceArgumentsValid(const char* keyword);
void traceExecuting(const char* keyword);
// The label laid out by the label formatter (indent level and width).
std::string fieldLabel(unsigned indent, const char* label, unsigned width);

}  // namespace velkor::cli
