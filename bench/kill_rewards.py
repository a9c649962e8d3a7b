#!/usr/bin/env python3
"""Kills the headless autoplay with SIGKILL at random moments and checks that no level-up coins and
no free gift were lost or paid twice.

    bench/kill_rewards.py [--kills 100] [--levels 40] [--program build/dev/glyphfield]

The run is set up so that every coin has a known source: advertisements never fill, boosters cost
more than anyone earns, a level-up pays 137 coins and every free gift 7 coins with no wait between
gifts. After the kills one last run plays a level to its end. Then the balance must be 137 times
the XP levels the stored progress has reached plus 7 times the gifts paid, and the gifts paid must
lie between the taps the log shows opening their gift and all the taps it shows.
"""
import argparse, json, math, os, random, re, signal, sqlite3, struct, subprocess, sys, tempfile, time

LEVEL_UP_COINS, GIFT_COINS = 137, 7


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def needed(level):
    x = f32(f32(float(level)) * f32(0.0953))
    x = f32(x * f32(0.33))
    return math.ceil(f32(f32(math.exp(x)) * f32(454.55)))


def xp_level(xp):
    total, a = 0, 1
    while True:
        total += needed(a)
        if total > xp:
            return a - 1
        a += 1


def records(data):
    db = sqlite3.connect(os.path.join(data, "store.db"))
    try:
        return {k: json.loads(v) for k, v in db.execute("select key, value from kv")}
    finally:
        db.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kills", type=int, default=100)
    p.add_argument("--levels", type=int, default=40)
    p.add_argument("--program", default="build/dev/glyphfield")
    p.add_argument("--seed", type=int, default=1)
    args = p.parse_args()
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="kill-rewards-")
    with open(os.path.join(data, "remote_config.json"), "w") as f:
        json.dump({"level_up_reward_coins": LEVEL_UP_COINS, "free_gift_hours": 0.0,
                   "free_gift_item_bundles": json.dumps({"7 Coins": {"coins": GIFT_COINS}}),
                   "free_gift_chances": json.dumps({"7 Coins": 1}),
                   "reveal_booster_cost_coins": 10**8, "wind_booster_cost_coins": 10**8,
                   "lightning_booster_cost_coins": 10**8}, f)
    with open(os.path.join(data, "ads.json"), "w") as f:
        json.dump({"fill_rate": 0.0}, f)
    base = [args.program, "--headless", "--fixed-dt", "0.0166667", "--data-dir", data, "--autoplay"]

    # A fast build plays through every level long before the kills are done; then every run ends at
    # once on the all-levels-done screen and no kill could land, so the kills stop there.
    catalogue = os.path.join(os.path.dirname(os.path.abspath(args.program)), "assets", "LevelCollections",
                             "level_collections.json")
    with open(catalogue) as f:
        level_count = sum(c["levelCount"] for c in json.load(f)["levelCollections"])

    kills = early = 0
    finished = False
    while kills < args.kills:
        proc = subprocess.Popen(base + ["--levels", str(args.levels), "--seed", str(rng.randrange(1 << 30))],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.3, 4.0))
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            kills += 1
        else:
            early += 1
        proc.wait()
        if proc.returncode != -signal.SIGKILL:
            if records(data).get("Pelmora.Glyphfield.PlayerProfileModel", {}).get("levelIndex", 0) >= level_count:
                finished = True
                break
    # One clean level: the start pays what the kills left owed, and its dialog runs to its end.
    if not finished:
        subprocess.run(base + ["--levels", "1", "--seed", "7"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=600)
    else:
        # Past the last level the game only shows its ending; a start still pays what is owed.
        subprocess.run(base + ["--frames", "30"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=600)

    r = records(data)
    level_index = r["Pelmora.Glyphfield.PlayerProfileModel"]["levelIndex"]
    coins = r["Pelmora.Glyphfield.InventoryPlayerProfileModel"]["coins"]
    paid_mark = r["Pelmora.Glyphfield.LevelUpRewardPlayerProfileModel"]["paidLevelIndex"]
    level_ups = xp_level(level_index * 250)
    rest = coins - LEVEL_UP_COINS * level_ups
    # A frame's store writes reach the file together at its end, so a kill in the frame of the tap
    # keeps neither the payment nor the reset: the gift still waits and is tapped again later. The
    # log's taps are therefore an upper bound of the gifts paid; taps whose gift went on to open
    # (frames later, so that frame's writes had landed) are a lower bound.
    collected = opened = 0
    tapped = False
    with open(os.path.join(data, "glyphfield.log"), errors="replace") as f:
        for line in f:
            if "Glyphfield starting" in line:
                tapped = False
            elif re.search(r"\] COLLECTED ", line):
                collected += 1
                tapped = True
            elif tapped and "NotifyEnterListeners: Gift Base Layer.Gift Opened Animation" in line:
                opened += 1
                tapped = False
    gifts_paid = rest // GIFT_COINS if rest >= 0 and rest % GIFT_COINS == 0 else None
    ok = gifts_paid is not None and paid_mark == level_index and opened <= gifts_paid <= collected
    print(f"kill-rewards: kills {kills}, exited before the kill {early}, level index {level_index}, "
          f"XP level {level_ups}, coins {coins} = {LEVEL_UP_COINS} x {level_ups} level-ups + {rest}, "
          f"gifts tapped (log) {collected}, opened (log) {opened}, gifts paid {gifts_paid}, "
          f"{'every level played (kills stopped there), ' if finished else ''}"
          f"{'OK' if ok else 'LOST OR DOUBLED'}  ({data})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
