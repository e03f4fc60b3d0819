#!/usr/bin/env python3
"""Turns the phenomena tour's save into one that stands at a hand-over:
order 25 of story step 9 is open and its materials are in stock, so tapping
the well's bubble asks whether they were brought.

    build/well_tour_save STORE_DIR
    python3 tools/headless/hand_over_save.py STORE_DIR
    ./dev headless --frames 420 --store-dir STORE_DIR --input tools/headless/hand_over.txt ...
"""
import json
import os
import sqlite3
import sys

ORDER = 25
# Order 25 of assets/content/ordermasta.txt: material 27 x3, 21 x3, 7 x6.
WANTED = {27: 3, 21: 3, 7: 6}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: hand_over_save.py STORE_DIR (made by build/well_tour_save)")
    db = os.path.join(sys.argv[1], "omu.db")
    if not os.path.exists(db):
        sys.exit(f"hand_over_save.py: no save at {db}; run build/well_tour_save {sys.argv[1]} first")
    con = sqlite3.connect(db)
    row = con.execute("SELECT value FROM record WHERE key = 'sozai_stocks'").fetchone()
    stocks = json.loads(row[0])
    for material, count in WANTED.items():
        stocks[material] = max(stocks[material], count)
    con.execute("UPDATE record SET value = ? WHERE key = 'sozai_stocks'", (json.dumps(stocks, separators=(",", ":")),))
    con.execute("UPDATE record SET value = ? WHERE key = 'orderNo'", (ORDER,))
    con.commit()
    con.close()


if __name__ == "__main__":
    main()
