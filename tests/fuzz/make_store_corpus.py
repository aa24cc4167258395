#!/usr/bin/env python3
"""Writes the seed corpus of the prefs_store fuzz target: store files as the game writes them,
some with a write-ahead log, and some of the shapes and kinds a damaged or foreign file has.
Each seed is the bytes of prefs.db, then a line "--wal--" and the bytes of prefs.db-wal."""
import os
import shutil
import sqlite3
import sys
import tempfile

SCHEMA = ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
          "WITHOUT ROWID")
ROWS = [("Gold", 1, 250), ("cash", 1, 1200), ("Level", 1, 2), ("LevelCount", 2, 2800.0),
        ("MissionCountCount", 1, 3), ("LastBonusTime", 3, "133000000000000000"),
        ("TurkishText_Firebase", 3, "Salamlar")]
MARK = b"\n--wal--\n"


def store(path, statements, rows, wal_rows=None):
    """A store file; with wal_rows, those rows stay in its log (the log is copied while open)."""
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA journal_mode=" + ("WAL" if wal_rows is not None else "DELETE"))
    db.execute("PRAGMA wal_autocheckpoint=0")
    for s in statements:
        db.execute(s)
    if rows:
        db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", rows)
    if wal_rows is None:
        db.close()
        return open(path, "rb").read()
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", wal_rows)
    main = open(path, "rb").read()
    log = open(path + "-wal", "rb").read()
    db.close()
    return main + MARK + log


def main(out):
    os.makedirs(out, exist_ok=True)
    tmp = tempfile.mkdtemp()
    n = [0]

    def fresh():
        n[0] += 1
        return os.path.join(tmp, "s%d.db" % n[0])

    seeds = {
        "sound": store(fresh(), [SCHEMA], ROWS),
        "with_log": store(fresh(), [SCHEMA], ROWS, [("Gold", 1, 300), ("cash", 3, "oops")]),
        "wrong_kinds": store(fresh(), [SCHEMA], [("Gold", 1, "many"), ("cash", 2, b"\x00\x01"),
                                                 ("Level", 9, 4), ("LevelCount", 1, 1.5),
                                                 ("MissionCountCount", 1, None)]),
        "out_of_range": store(fresh(), [SCHEMA], [("Gold", 1, -5), ("MissionCountCount", 1, 99999999999),
                                                  ("LevelCount", 2, float("inf"))]),
        "other_columns": store(fresh(), ["CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value, extra)",
                                         "INSERT INTO prefs VALUES ('Gold', 1, 5, 0)"], []),
        "integer_key": store(fresh(), ["CREATE TABLE prefs (key INTEGER PRIMARY KEY, kind INTEGER NOT NULL, value)",
                                       "INSERT INTO prefs VALUES (7, 1, 5)"], []),
        "view": store(fresh(), ["CREATE TABLE t (key TEXT, kind INTEGER, value)",
                                "CREATE VIEW prefs AS SELECT * FROM t"], []),
        "trigger": store(fresh(), [SCHEMA, "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN "
                                           "SELECT RAISE(ABORT, 'no'); END"], []),
    }
    shutil.rmtree(tmp)
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "prefs_store"))
