#!/usr/bin/env python3
"""Writes a save file for a level from the built-in record, for screenshots and trying things out.

  make_save.py LEVEL start DATA_DIR   the level as it opens (the guide done)
  make_save.py LEVEL full DATA_DIR    every area bought, eight guards, some upgrades, some money

The save goes to DATA_DIR/GameDatax1.txt in the game's own layout (one line, keys in order)."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RECORD = os.path.join(ROOT, "assets", "data", "GameData.json")
SAVE_NAME = "GameDatax1.txt"

# Full play: guards, speed and income well into their lists, money for a few more buys.
FULL_GUARDS = 8
FULL_SPEED_LEVEL = 4
FULL_INCOME_LEVEL = 3
FULL_MONEY = 640


def make_save(record, level, stage):
    levels = record["levelData"]
    if not 1 <= level <= len(levels):
        raise ValueError(f"level {level} is not in the record (1..{len(levels)})")
    record["CurrentLevel"] = level
    record["fakeLevel"] = level
    record["isTutuorialDone"] = level > 1 or stage == "full"
    record["dataBools"]["isFirstPlay"] = False
    if stage == "full":
        for area in levels[level - 1]["carParkObjects"]:
            area["isBought"] = True
        counters = record["dataFloatAndInts"]
        counters["stickmanCount"] = FULL_GUARDS
        counters["speedLevel"] = FULL_SPEED_LEVEL
        counters["incomeLevel"] = FULL_INCOME_LEVEL
        counters["totalMoney"] = FULL_MONEY
    return record


def main(argv):
    if len(argv) != 4 or argv[2] not in ("start", "full") or not argv[1].isdigit():
        sys.exit(__doc__)
    with open(RECORD, encoding="utf-8") as f:
        record = json.load(f)
    try:
        save = make_save(record, int(argv[1]), argv[2])
    except ValueError as e:
        sys.exit(f"make_save.py: {e}")
    os.makedirs(argv[3], exist_ok=True)
    with open(os.path.join(argv[3], SAVE_NAME), "w", encoding="utf-8") as f:
        f.write(json.dumps(save, separators=(",", ":")))


if __name__ == "__main__":
    main(sys.argv)
