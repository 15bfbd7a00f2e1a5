// The root of the object tree: its children are the controllers. It keeps
// the controllers ordered by library type, carries the program's build
// version, guards additions with its own lock and declares the discovery
// operations that the back end implements.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "velkor/model/RaidObject.h"

class Adapter;
class Kestlib;
class Ret;
class SimpleXmlParser;

// What a discovery asks the back end for.
enum EnumGetSystemConfigType : int32_t {};

class System : public RaidObject {
 public:
  explicit System(EnumKestlibType type = KESTLIB_TYPE_NONE);
  ~System() override;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "System"; }
  const char* serializedName() const override { return "System"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  void addChild(RaidObject* child) override;
  void addChild(RaidObject* child, unsigned long index) override;
  void descendantAdded(RaidObject* descendant) override;

  // Discovery by the back end.
  virtual void buildChildren(Kestlib* library, Ret& ret, EnumGetSystemConfigType type) = 0;
  virtual void disableDebugLogging(Ret& ret);
  virtual void enableDebugLogging(const char* /*text*/, unsigned /*value*/) {}
  virtual void buildChildrenForSingleAdapter(Kestlib* /*library*/, unsigned long /*index*/,
                                             Ret& /*ret*/, EnumGetSystemConfigType /*type*/) {}
  virtual void getControllerConfig(unsigned /*controller*/) {}
  // Builds the controllers of a saved configuration; passes on the reader's
  // exceptions.
  virtual void buildChildren(SimpleXmlParser& parser);
  virtual void replicateSystem(System* /*other*/) {}
  virtual uint64_t getDeviceMemberCount() const { return 0; }
  virtual int getControllerCount(Kestlib* library, Ret& ret, bool flag) = 0;

  void setBuildVersion(const char* text) { buildVersion_ = text ? text : ""; }
  const char* getBuildVersion() const { return buildVersion_.c_str(); }
  std::vector<Adapter*> getAdapters() const { return adapters_; }
  size_t getNumAdapters() const { return adapters_.size(); }
  Adapter* getAdapter(size_t index) const;
  // Deletes every controller of that library type with its subtree.
  void DeleteAdapters(EnumKestlibType type);

  // While a proxy is set, every child given to this tree is added to the
  // proxy instead (the proxy owns it).
  void setProxySystem(System* proxy) { proxy_ = proxy; }
  System* getProxySystem() const { return proxy_; }

  // The count of reference holders; changed only by them, under the lock.
  uint64_t refCount = 0;
  std::recursive_mutex& getLocker() { return locker_; }

 private:
  std::recursive_mutex locker_;
  std::string buildVersion_;
  std::vector<Adapter*> adapters_;
  System* proxy_ = nullptr;
};
