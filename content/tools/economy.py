"""The price path: a player who finishes every level once, in order, and buys
the aeroplanes in the garage's order as soon as the coins allow, owns the
Gull by the end of the first chapter (before the seaplane's first water
landing, which needs it) and every aeroplane by the end of the second.

What counts: each level's reward as paid at completion (no rewarded-video
bonus, no daily bonus, no coins watched for in the menu), and on a timed
balloon level, which pays no reward, the coins of BALLOON_SHARE of its
balloons: half of them, well under what a steady circle takes."""

BALLOON_COINS = 500    # each balloon pays this at once (BaloonCollectHandler)
BALLOON_SHARE = 0.5


def earnings(record, balloons):
    """Coins a first completion of the level is counted for."""
    if record.get("isTimerBaloonLevel"):
        return int(BALLOON_COINS * balloons * BALLOON_SHARE)
    return record.get("LevelReward", 0)


def path(built, prices, chapter_one):
    """Per level (index, coins earned, coins held after buying, aeroplanes
    owned); asserts the path above. `built` are the level objects in order."""
    held, owned, rows = 0, 1, []
    first_water = None
    for n, lvl in enumerate(built):
        record = next(c for c in lvl["components"] if c["type"] == "LevelHandler")
        balloons = sum(1 for c in _walk(lvl) if "Balloon.json" in c.get("prefab", ""))
        if first_water is None and any(c.get("name") == "WaterTouchdown" for c in _walk(lvl)):
            first_water = n
            assert owned > 1, "level %d lands on the water, but the Gull cannot be bought before it" % n
        earned = earnings(record, balloons)
        assert earned > 0, "level %d pays nothing" % n
        held += earned
        while owned < len(prices) and held >= prices[owned]:
            held -= prices[owned]
            owned += 1
        rows.append((n, earned, held, owned))
        if n == chapter_one - 1:
            assert owned >= 2, "after chapter one the player cannot afford the Gull (%d coins short)" % (
                prices[1] - held)
    assert owned == len(prices), "after the last level the player owns %d of %d aeroplanes, %d coins short" % (
        owned, len(prices), prices[owned] - held if owned < len(prices) else 0)
    # Harder levels never pay less than the easier ones before them.
    rewards = [r[1] for r in rows if not _balloons(built[r[0]])]
    assert rewards == sorted(rewards), "level rewards fall somewhere along the levels: %s" % rewards
    return rows


def _balloons(lvl):
    return next(c for c in lvl["components"] if c["type"] == "LevelHandler").get("isTimerBaloonLevel", False)


def _walk(o):
    yield o
    for c in o.get("children", []):
        yield from _walk(c)


def summary(rows, names):
    """One line: the level after which each aeroplane is bought."""
    bought, last = [], 1
    for n, _, _, owned in rows:
        while last < owned:
            bought.append("%s after level %d" % (names[last], n + 1))
            last += 1
    return "price path: " + ", ".join(bought)
