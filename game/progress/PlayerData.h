#pragma once
// Currencies and player statistics in the saved store. Every read goes to the store and every
// write goes straight to it; nothing is cached. Reads keep to the ranges of SavedRules.

namespace sl::game {

class PlayerData {
 public:
  static int Gold();
  static void SetGold(int v);
  // Adds to the balance (amount may be negative), which stays within 0..INT_MAX; the new balance.
  static int AddGold(int amount);
  static int Cash();
  static void SetCash(int v);
  static int AddCash(int amount);
  static int Level();
  static void SetLevel(int v);
  static float LevelCount();
  static void SetLevelCount(float v);

  // Declared statistics; the game neither reads nor writes them.
  static int XP();
  static void SetXP(int v);
  static int Score();
  static void SetScore(int v);
  static int Kill();
  static void SetKill(int v);
  static int Dead();
  static void SetDead(int v);
  static int Barel();
  static void SetBarel(int v);
  static int Car();
  static void SetCar(int v);
  static int Victory();
  static void SetVictory(int v);
  static int Defeat();
  static void SetDefeat(int v);
  static float PlayingTime();
  static void SetPlayingTime(float v);
};

}  // namespace sl::game
