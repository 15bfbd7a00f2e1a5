// The console of a first-family controller's UART log: a reader thread
// shows and saves what the controller prints, the caller's thread logs and
// sends each line the user types.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class Adapter;

namespace velkor::cli {

class VelkConsole {
 public:
  VelkConsole(Adapter* adapter, std::string logFile);
  ~VelkConsole();
  VelkConsole(const VelkConsole&) = delete;
  VelkConsole& operator=(const VelkConsole&) = delete;

  // Starts the reader thread; false when it cannot be started.
  bool start();
  // Logs and sends one typed line.
  void command(const std::string& line);
  // Stops the reader and waits for it.
  void stop();

 private:
  void read();
  // Appends bytes to the log file under the file mutex.
  void save(const char* bytes, size_t length);

  Adapter* pAdapter;
  std::string logFile_;
  std::atomic<bool> stop_{true};
  std::thread thread_;
  std::mutex fileMutex_;
};

// Runs the console until "exit" (any case) or the end of standard input;
// the result of the command.
int runVelkConsole(Adapter* adapter, int controllerNumber);

}  // namespace velkor::cli
