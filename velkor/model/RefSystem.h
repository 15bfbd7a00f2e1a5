// A counted reference to a System: the tree is freed with all its objects
// when its last holder lets it go.
#pragma once

class System;

class RefSystem {
 public:
  RefSystem();
  explicit RefSystem(System* system);
  RefSystem(const RefSystem& other);
  RefSystem& operator=(const RefSystem&) = delete;
  ~RefSystem();

  RefSystem& Set(System* system);
  RefSystem& Set(const RefSystem& other);
  void Release();
  void DecrementRefCount();

  System* get() const { return system_; }

 private:
  System* system_ = nullptr;
};
