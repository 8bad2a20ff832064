"""What the ad and analytics services bring into both scenes: the consent
dialog and the daily-bonus panel of the main menu, the rewarded-video
buttons, the hooks that come with panels, the native ad's area, and the two
sprites of the bonus cards.

Objects scripts look for: ConsentDialog with ConsentYes, ConsentNo,
PrivacyPolicy and Terms; dailyBonusUIObject with BonusCard<i> and CloseBonus;
the video buttons FreeCoins (menu), BonusVideo (level bar), Revive (revive
offer) and Claim (double-reward offer)."""

import math

from layout import obj, comp
from ui import *  # noqa: F401,F403

ADS = "Ads"  # the object of each scene carrying its RewardedVideoHelper
CONSENT = "Canvas/Consent"
BONUS_PANEL = "Canvas/dailyBonusUIObject"

# The seven days of the cycle, in coins: each day pays more than the one before.
DAILY_REWARDS = [100, 200, 300, 500, 750, 1000, 1500]

CARD_SPRITE = "sprites/bonus_card.png"
COIN_SPRITE = "sprites/bonus_coin.png"
CARD_SIZE = (190, 250)
COIN_SIZE = 96


def video(op):
    return binding(ADS, "RewardedVideoHelper", op)


def consent_op(op):
    return binding(CONSENT, "ConsentScript", op)


# ------------------------------------------------------------------ sprites

def _mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(len(a))]


def _rounded_alpha(x, y, w, h, r):
    """Coverage of a rounded rectangle at pixel (x, y), antialiased over a pixel."""
    cx = min(max(x + 0.5, r), w - r)
    cy = min(max(y + 0.5, r), h - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return max(0.0, min(1.0, r - d + 0.5))


def card_pixel(x, y):
    """The card face: a warm gradient with a light rim. Its colour is baked in,
    since the bonus panel sets every image of a card to white (or dimmed white)."""
    w, h = CARD_SIZE
    a = _rounded_alpha(x, y, w, h, 26)
    rim = _rounded_alpha(x - 6, y - 6, w - 12, h - 12, 20) if 6 <= x < w - 6 and 6 <= y < h - 6 else 0.0
    top, bottom = [255, 190, 70], [232, 112, 36]
    face = _mix(top, bottom, y / (h - 1))
    edge = [255, 244, 214]
    c = _mix(edge, face, rim)
    return [int(round(v)) for v in c] + [int(round(255 * a))]


def coin_pixel(x, y):
    s = COIN_SIZE
    r = math.hypot(x + 0.5 - s / 2, y + 0.5 - s / 2)
    outer = max(0.0, min(1.0, s / 2 - 1 - r + 0.5))
    if r < s * 0.31:
        c = [255, 214, 64]
    elif r < s * 0.39:
        c = [214, 150, 20]
    else:
        c = [250, 196, 42]
    # A highlight towards the top-left.
    shine = max(0.0, 1 - math.hypot(x - s * 0.36, y - s * 0.32) / (s * 0.22))
    c = _mix(c, [255, 250, 220], 0.6 * shine)
    return [int(round(v)) for v in c] + [int(round(255 * outer))]


def textures():
    return {
        CARD_SPRITE: (CARD_SIZE[0], CARD_SIZE[1], card_pixel),
        COIN_SPRITE: (COIN_SIZE, COIN_SIZE, coin_pixel),
    }


# ------------------------------------------------------------------ main menu

def consent_dialog():
    """The consent question of the first start. ConsentScript takes its first
    child, the dialog, and shows it until the player answers."""
    body = [
        text("Message", "Propwash shows ads, and counts which levels are started, finished and failed "
                        "so that we can make them better.\n\nMay our ad partners use your data to choose "
                        "the ads you see? Either way the game is the same, and you can change your answer "
                        "later under PRIVACY.",
             CENTER, (0, 75), (940, 270), 34, bold=False, best_fit=True),
        button("PRIVACY POLICY", [consent_op("openPrivacyPolicy")], BOTTOM, (-250, 170), (360, 70), GREY, 30,
               name="PrivacyPolicy"),
        button("TERMS", [consent_op("openTermPolicy")], BOTTOM, (250, 170), (360, 70), GREY, 30, name="Terms"),
        button("NO, THANKS", [consent_op("No")], BOTTOM, (-250, 45), (400, 110), BLUE, 42, name="ConsentNo"),
        button("YES, I AGREE", [consent_op("Yes")], BOTTOM, (250, 45), (400, 110), GREEN, 42, name="ConsentYes"),
    ]
    box = dialog("ConsentDialog", "Your privacy", body, size=(1040, 680))
    return obj("Consent", components=[full(), comp("ConsentScript")], children=[box])


def bonus_card(i, amount, controller):
    w, h = CARD_SIZE
    return obj("BonusCard%d" % i, components=[
        rect(CENTER, (-615 + i * 205, -15), (w, h)),
        image(WHITE, CARD_SPRITE),
        comp("Button", onClick=[binding(controller, "DailyBonus", "GiveBonus", i)]),
    ], children=[
        text("Day", "DAY %d" % (i + 1), TOP, (0, -14), (w - 20, 50), 36, INK),
        obj("Coin", components=[rect(CENTER, (0, 8), (COIN_SIZE, COIN_SIZE)), image(WHITE, COIN_SPRITE, False)]),
        text("Amount", "{:,}".format(amount), BOTTOM, (0, 16), (w - 20, 56), 44, INK),
    ])


def daily_bonus_panel(controller="DailyBonus"):
    """The row of the cycle's rewards. DailyBonus shows it, enables and pulses
    the card of the day and dims the others; CloseBonus leaves without collecting."""
    cards = [bonus_card(i, amount, controller) for i, amount in enumerate(DAILY_REWARDS)]
    body = [
        text("Hint", "Come back every day: each day in a row pays more.", TOP, (0, -115), (1400, 50), 34,
             [0.85, 0.92, 1, 1], bold=False),
    ] + cards + [
        button("LATER", [binding(BONUS_PANEL, "ObjectActivator", "SetActive", False)], BOTTOM, (0, 40),
               (300, 90), GREY, 40, name="CloseBonus"),
    ]
    return dialog("dailyBonusUIObject", "Daily bonus", body, size=(1560, 640), extra=[comp("ObjectActivator")],
                  title_color=GOLD)


def daily_bonus_controller(name="DailyBonus"):
    return obj(name, components=[comp(
        "DailyBonus",
        dailyBonusUIObject=BONUS_PANEL,
        dailyBonuses=[{"bonusType": "Coins", "integer": amount,
                       "bonusButton": "%s/Panel/BonusCard%d" % (BONUS_PANEL, i)}
                      for i, amount in enumerate(DAILY_REWARDS)],
    )])


def menu_ads():
    """The menu's top banner once consent is answered, the back key's exit ad,
    and the one rewarded-video helper the menu's video buttons share (two
    helpers would each grant every watched video)."""
    return obj(ADS, components=[comp("AdsCaller"), comp("ExitAd"), comp("RewardedVideoHelper")])


def free_coins_button():
    """On the main-menu screen, under the wallet (the garage keeps its back button there)."""
    return button("\u25b6  +200 FREE", [video("ShowRewardedVideoForCoins")], TOP_RIGHT, (-30, -150), (320, 84),
                  ORANGE, 36, name="FreeCoins")


def bonus_video_button():
    """On the level bar: a video for a fifth on top of the level's reward,
    which then takes the chosen level on to the garage."""
    return button("+20% REWARD", [video("ShowRewardedVideoForRewardedPercentage")], BOTTOM, (165, 36), (270, 120),
                  ORANGE, 36, name="BonusVideo")


def privacy_button():
    return button("PRIVACY", [consent_op("ChangeAnswer")], BOTTOM_LEFT, (40, 40), (220, 80), GREY, 32,
                  name="Privacy")


# ------------------------------------------------------------------ gameplay

NATIVE_AREA = "Canvas/NativeAdArea"


def gameplay_ads():
    """The gameplay scene's one rewarded-video helper, for the revive and the
    double reward. It sits apart from the panels: the revive closes the failure
    panel and then re-arms the obstacles from here, 3 s later."""
    return obj(ADS, components=[comp("RewardedVideoHelper")])


def native_ad_area():
    """Where the native ad of the completion and failure panels goes: under
    them, clear of both dialogs and of the banner at the top."""
    return obj("NativeAdArea", components=[rect(BOTTOM, (0, 14), (900, 150))])


def revive_video():
    return video("ShowRewardedVideoForRevive")


def double_reward_video():
    return video("ShowRewardedVideoForDoubleReward")


# The hooks each panel carries.
def level_start_log():
    return comp("LevelStartLog")


def paused_log():
    return comp("GamePausedLog")


def complete_log():
    return comp("LevCompleteLog")


def fail_log():
    return comp("LevelFailLog")
