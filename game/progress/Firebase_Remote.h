#pragma once
// Refreshes the remote tunables: sets the in-app defaults, fetches, activates and copies the
// values into the saved store. Never blocks play: failures only log.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Task;
}

namespace sl::game {

class Firebase_Remote : public Component {
  SL_OBJECT(Firebase_Remote, Component)

 public:
  static inline Firebase_Remote* instance = nullptr;

  bool FastShoot = true;
  int AdsPeriod = 0;
  std::string TurkceMetin;
  float GunShotError = 0.0f;
  float alarmTime = 0.0f;
  float deadTimeM7 = 0.0f;
  float AddTimeM6 = 0.0f;
  float AddTimeM5 = 0.0f;
  float AddTimeM3 = 0.0f;
  // The service's dependency state: "UnavailableOther" until the service reports it is ready.
  std::string dependencyStatus = "UnavailableOther";
  bool isFirebaseInitialized = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitializeFirebase();
  void FetchDataAsync();
  void FetchComplete(const Task& task);

  // The completion step; mirror (may be null) receives the values read.
  static void CompleteFetch(const Task& task, Firebase_Remote* mirror);

 private:
  // Reads each remote key and writes its saved copy, in the fixed order.
  static void CopyTunables(Firebase_Remote* mirror);
};

}  // namespace sl::game
