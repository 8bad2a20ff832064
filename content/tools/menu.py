"""The main-menu scene (build index 0): the main menu, the level selection
and the garage under one header, driven by MMScript; the plane-buy tutorial,
the coin count-up, the loading screen, and the five aeroplanes turning on a
stand in the valley.

Objects a field of MMScript or PlaneBuyTutorial names carry the field's name;
the level buttons are LevelButton<i>, their bars LevelBar<i>, the aeroplane
cards PlaneCard<i> and the models Planes/Plane<i>."""

from layout import obj, comp, inst, override, mesh, audio
import aircraft
import levels
import scenes
import services
import settings
import world
from ui import *  # noqa: F401,F403

MM = "MMScript"
C = "Canvas"
GARAGE = C + "/PlaneSelectorBg"
LEVELS = C + "/LevelSelectorBg"
HEADER = C + "/Header"
CHAPTER1 = 5  # levels 0..4 are the first chapter; the rest the second

# Prices rise from the free trainer to about what the whole first chapter pays.
PRICES = [0, 1000, 3000, 6000, 12000]
SEATS = [2, 4, 1, 6, 2]
DESCRIPTIONS = [
    "SPARROW\nThe forgiving trainer. It levels itself when you let go of the stick.",
    "GULL\nA seaplane on floats: it lands on the lake as well as on the runway.",
    "HORNET\nA low-wing racer with a V-tail. Fast, and twitchy in the turns.",
    "ALBATROSS\nA heavy cargo plane. Slow to roll, steady as a rock in the wind.",
    "FALCON\nA light aerobatic plane that rolls quicker than anything in the valley.",
]
# Turns like the rounded roll authority, rises with the cruise speed and the mass.
SPEED = [0.55, 0.5, 1.0, 0.45, 0.75]
HANDLING = [0.6, 0.55, 0.85, 0.35, 1.0]
WEIGHT = [0.45, 0.6, 0.4, 1.0, 0.35]

MUTED = [0.8, 0.86, 0.96, 1]


def filled(color, amount=1.0):
    """A bar image filled from the left by fillAmount (its "type" is the image type, so it is set apart)."""
    return image(color, "rounded", False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                 fillAmount=amount)


def mm(op, arg=None):
    return binding(MM, "MMScript", op, arg)


def show(path, value=True):
    return binding(path, "ObjectActivator", "SetActive", value)


def activator():
    return comp("ObjectActivator")


# ------------------------------------------------------------------ motion presets

def pop(start=0.6, seconds=0.35):
    """A dialog that pops from smaller to its natural size, in real time."""
    return comp("TweenManager", isPosition=False, isScale=True, startScale=start, endScale=1, duration=seconds)


def slide_in(dx=0, dy=0, seconds=0.35, ease="OutCubic", sound=False):
    """A screen or panel that slides from an offset to its place."""
    fields = {"isX": dx != 0, "isY": dy != 0, "duration": seconds, "ease": ease}
    if dx:
        fields.update(startX=dx, endX=0)
    if dy:
        fields.update(startY=dy, endY=0)
    if sound:
        fields["isSound"] = True
    return comp("TweenManager", **fields)


def placed_slide(x0, x1, y, seconds=0.4, ease="OutCubic"):
    """A panel sliding in along x to its anchored place x1 at height y."""
    return comp("TweenManager", isX=True, startX=x0, endX=x1, isY=True, startY=y, endY=y, duration=seconds, ease=ease)


def shine(width, height):
    """A light bar sweeping across a button every 2 s, clipped to the button."""
    return obj("ShineMask", components=[full(), comp("RectMask2D")], children=[
        obj("Shine", components=[rect(CENTER, (-width, 0), (56, height * 1.6)), image([1, 1, 1, 0.28], None, False),
                                 comp("btnShine", isX=True, startX=-width * 0.5 - 60, endX=width * 0.5 + 60,
                                      duration=2)]),
    ])


def shiny_button(name, caption, bindings, anchor, pos, size, color, font=44, active=True, extra=None):
    kids = [obj("Label", components=[full(), label(caption, font)]), shine(size[0], size[1])]
    comps = [rect(anchor, pos, size), image(color), comp("Button", onClick=bindings)]
    if extra:
        comps += extra
    return obj(name, active=active, components=comps, children=kids)


def closable_dialog(name, title, message, colour=GOLD, also=()):
    """A centred dialog with a message and an OK that closes it."""
    return dialog(name, title, [
        text("Message", message, CENTER, (0, 20), (760, 180), 40, best_fit=True),
        button("OK", [mm("ButtonClickSound"), show(C + "/" + name, False)] + list(also), BOTTOM, (0, 40), (300, 110),
               GREEN, 48),
    ], size=(880, 520), extra=[activator()], title_color=colour)


# ------------------------------------------------------------------ header

def coin_icon(name="CoinIcon", pos=(0, 0), size=64, active=True):
    return obj(name, active=active, components=[rect(LEFT, pos, (size, size)), image(GOLD, "circle", False)],
               children=[obj("Rim", components=[rect(CENTER, (0, 0), (size * 0.62, size * 0.62)),
                                                image("#e0a814", "circle", False)])])


def header():
    bar = obj("LevelBar", components=[rect(LEFT, (30, -30), (320, 22)), image([0, 0, 0, 0.45], "rounded", False)],
              children=[obj("FillerSelectedLevel", components=[
                  full(), filled("#58d06a", 0.1)])])
    level = panel("LevelPanel", TOP_LEFT, (30, -24), (520, 110), PANEL, raycast=False, children=[
        text("LevelNoText", "LEVEL 1", LEFT, (30, 22), (250, 56), 44, align="MiddleLeft"),
        text("ModeName", "NOVICE", LEFT, (270, 22), (230, 56), 32, GOLD, align="MiddleLeft"),
        bar,
    ])
    wallet = panel("Wallet", TOP_RIGHT, (-30, -24), (560, 110), PANEL, raycast=False, children=[
        coin_icon("CoinIcon", (26, 0)),
        text("CoinsCollected", "0", LEFT, (104, 0), (220, 80), 46, GOLD, align="MiddleLeft"),
        obj("StarIcon", components=[rect(LEFT, (318, 0), (70, 70)), label("\u2605", 66, "#ffe14a")]),
        text("StarsCollected", "0", LEFT, (398, 0), (150, 80), 46, "#ffe14a", align="MiddleLeft"),
    ])
    return group("Header", STRETCH, children=[level, wallet])


# ------------------------------------------------------------------ main menu

def main_menu_screen():
    title = panel("TitleBand", TOP_LEFT, (60, -170), (760, 250), [0.05, 0.1, 0.22, 0.6], raycast=False,
                  extra=[placed_slide(-820, 60, -170, 0.5)], children=[
        text("Title", "Propwash", CENTER, (0, 30), (720, 160), 112),
        text("Subtitle", "fly the valley, one ring at a time", CENTER, (0, -70), (720, 56), 34, MUTED, bold=False),
    ])
    buttons = group("Buttons", TOP_LEFT, (60, -470), (760, 520), extra=[placed_slide(-820, 60, -470, 0.55)], children=[
        shiny_button("Play", "PLAY", [mm("ButtonClickSound"), show(C + "/MainMenuBg", False), show(LEVELS)],
                     TOP_LEFT, (0, 0), (520, 150), GREEN, 72),
        button("Garage", [mm("OpenGarage")], TOP_LEFT, (0, -180), (520, 120), BLUE, 52),
        button("MORE GAMES", [mm("MoreGames")], TOP_LEFT, (0, -330), (520, 110), GREY, 44, name="MoreGames"),
    ])
    return obj("MainMenuBg", components=[full(), activator()],
               children=[title, buttons, services.free_coins_button(), services.privacy_button(),
                         settings.menu_button(mm("ButtonClickSound"))])


# ------------------------------------------------------------------ level selection

RANKS = ["NOVICE", "APPRENTICE"]  # the rank title of each chapter
STAR_INK = "#ffe14a"


def level_rewards():
    """Each level's coin reward (0 on timed-balloon levels, which pay per balloon), from the levels themselves."""
    out = []
    for lvl in levels.all_levels():
        handler = next(c for c in lvl["components"] if c["type"] == "LevelHandler")
        out.append((handler.get("LevelReward", 0), handler.get("isTimerBaloonLevel", False)))
    return out


def level_stars():
    """How many stars each level holds."""
    def count(o):
        own = 1 if "Star.json" in o.get("prefab", "") else 0
        return own + sum(count(c) for c in o.get("children", []))
    return [count(lvl) for lvl in levels.all_levels()]


def record(i, stars, show_time):
    return comp("LevelRecord", level=i, starCount=stars, showTime=show_time)


def level_bar(i, objective, reward, stars):
    pays = "500 coins per balloon" if reward[1] else "Reward: %d coins" % reward[0]
    rank = RANKS[0 if i < CHAPTER1 else 1]
    return obj("LevelBar%d" % i, active=False, components=[full(), activator()], children=[
        text("Title", "LEVEL %d" % (i + 1), TOP, (0, -24), (560, 70), 56, GOLD),
        text("Rank", rank, TOP, (0, -84), (560, 40), 28, MUTED),
        text("Objective", objective, CENTER, (0, 66), (560, 170), 32, best_fit=True),
        # The best time and the stars of the best flight, read when the bar shows.
        text("Record", "NO BEST TIME YET", CENTER, (0, -46), (580, 46), 30, STAR_INK, extra=[record(i, stars, True)]),
        text("Reward", pays, BOTTOM, (0, 168), (560, 46), 32, GOLD),
    ])


def level_bar_container(name, bars):
    # The bar of the chosen level above the Accept that takes it to the garage.
    return panel(name, CENTER, (500, -40), (640, 600), PANEL, active=False,
                 extra=[activator(), placed_slide(740, 500, -40)],
                 children=bars + [
                     shiny_button("Accept", "ACCEPT", [mm("AcceptLevel")], BOTTOM, (-140, 36), (300, 120), GREEN, 52),
                     services.bonus_video_button(),
                 ])


def chapter_panel(name, first, count, active, stars):
    all_bars = ["%s/%s/LevelBar%d" % (LEVELS, "ParentLevelBarMode1" if i < CHAPTER1 else "ParentLevelBarMode2", i)
                for i in range(len(levels.OBJECTIVES))]
    chapter = 0 if first == 0 else 1
    # Up to seven to a row, in as few rows as the chapter needs.
    rows = max(1, (count + 6) // 7)
    per_row = (count + rows - 1) // rows
    size = 130 if per_row <= 5 else 108
    step = size + 16
    buttons = []
    for k in range(count):
        i = first + k
        # Only the chosen level's bar shows: the others are hidden before the choice.
        hide_bars = [show(path, False) for j, path in enumerate(all_bars) if j != i]
        row, col = divmod(k, per_row)
        in_row = min(per_row, count - row * per_row)
        x = (col - (in_row - 1) * 0.5) * step
        y = 10 + (rows - 1) * (step + 20) * 0.5 - row * (step + 20)
        stars_line = text("Stars", "", BOTTOM, (0, 4), (size, 30), 22, STAR_INK, extra=[record(i, stars[i], False)])
        buttons.append(button(str(i + 1), hide_bars + [mm("LevelSelector", i)], CENTER, (x, y), (size, size), BLUE,
                              56 if size > 120 else 48, name="LevelButton%d" % i, extra_children=[stars_line]))
    note = "Five missions to learn the valley." if first == 0 else \
        "The ridge, the lake, the villages and the coast. Opens when you finish level %d." % CHAPTER1
    return panel(name, CENTER, (-380, -40), (900, 600), PANEL, active=active, extra=[activator()], children=[
        text("Caption", "Chapter %d" % (chapter + 1), TOP, (-120, -30), (560, 70), 48),
        text("Rank", RANKS[chapter], TOP, (250, -34), (300, 60), 36, GOLD),
        text("Note", note, BOTTOM, (0, 60), (840, 60), 30, MUTED, bold=False, best_fit=True),
    ] + buttons)


def level_selection_screen():
    n = len(levels.OBJECTIVES)
    rewards = level_rewards()
    stars = level_stars()
    bars = [level_bar(i, levels.OBJECTIVES[i], rewards[i], stars[i]) for i in range(n)]
    tabs = group("Tabs", TOP, (0, -160), (900, 100), children=[
        button("CHAPTER 1 \u00b7 %s" % RANKS[0], [mm("ButtonClickSound"), show(LEVELS + "/Mode1"), show(LEVELS + "/Mode2", False),
                             show(LEVELS + "/ParentLevelBarMode1", False),
                             show(LEVELS + "/ParentLevelBarMode2", False)],
               CENTER, (-235, 0), (450, 90), ORANGE, 30, name="Chapter1"),
        button("CHAPTER 2 \u00b7 %s" % RANKS[1], [mm("ButtonClickSound"), show(LEVELS + "/Mode2"), show(LEVELS + "/Mode1", False),
                             show(LEVELS + "/ParentLevelBarMode1", False),
                             show(LEVELS + "/ParentLevelBarMode2", False)],
               CENTER, (235, 0), (450, 90), ORANGE, 30, name="Chapter2"),
    ])
    effect = dialog("chapterUnlockEffect", "Chapter 2 is open!", [
        text("Message", "New missions wait over the lake.\nYou are an APPRENTICE now.", CENTER, (0, 20), (760, 180),
             40, best_fit=True),
        button("OK", [mm("ButtonClickSound"), show(LEVELS + "/chapterUnlockEffect", False)], BOTTOM, (0, 40),
               (300, 110), GREEN, 48),
    ], size=(880, 520), extra=[activator(), audio("chapter_unlock"), comp("SoundOnEnable", audioSource=LEVELS + "/chapterUnlockEffect")],
        title_color=GOLD)
    return obj("LevelSelectorBg", active=False, components=[full(), image(DIM, None), activator(), slide_in(dx=300)],
               children=[
                   tabs,
                   chapter_panel("Mode1", 0, min(CHAPTER1, n), True, stars),
                   chapter_panel("Mode2", CHAPTER1, n - CHAPTER1, False, stars),
                   level_bar_container("ParentLevelBarMode1", bars[:CHAPTER1]),
                   level_bar_container("ParentLevelBarMode2", bars[CHAPTER1:]),
                   button("< BACK", [mm("ButtonClickSound"), show(LEVELS, False), show(C + "/MainMenuBg")],
                          BOTTOM_LEFT, (40, 40), (260, 100), GREY, 40, name="Back"),
                   effect,
               ])


# ------------------------------------------------------------------ garage

def stat_bar(name, caption, y):
    return group(name + "Row", TOP_LEFT, (30, y), (500, 70), children=[
        text("Caption", caption, LEFT, (0, 0), (200, 60), 32, MUTED, align="MiddleLeft"),
        obj("Track", components=[rect(LEFT, (200, 0), (290, 24)), image([0, 0, 0, 0.45], "rounded", False)],
            children=[obj(name, components=[full(), filled("#5fc7ff")])]),
    ])


def statistics_panel():
    return panel("Statistics", TOP_LEFT, (40, -170), (560, 520), PANEL, raycast=False,
                 extra=[placed_slide(-600, 40, -170)], children=[
        text("Caption", "AEROPLANE", TOP, (0, -20), (520, 60), 40, GOLD),
        stat_bar("MaxSpeed", "SPEED", -90),
        stat_bar("Handling", "HANDLING", -150),
        stat_bar("Weight", "WEIGHT", -210),
        text("SeatsLabel", "SEATS", TOP_LEFT, (30, -280), (200, 60), 32, MUTED, align="MiddleLeft"),
        text("SeatingCapacity", "2", TOP_LEFT, (230, -280), (200, 60), 40, align="MiddleLeft"),
        text("PlaneDescriptions", "", TOP, (0, -350), (500, 150), 30, align="UpperLeft", bold=False, best_fit=True),
    ])


def plane_card(i, p):
    colour = p["body"] if p["body"] != "#f4f4f0" else "#c9ccd2"
    ink = INK if p["name"] in ("Sparrow", "Gull") else WHITE
    return obj("PlaneCard%d" % i, components=[
        rect(LEFT, (20 + i * 260, 0), (240, 150)), image(PANEL), comp("Button", onClick=[mm("PlaneSelector", i)]),
    ], children=[
        obj("PlaneHighLighter", active=False, components=[rect(CENTER, (0, 0), (252, 162)), image(GOLD, "rounded", False)]),
        obj("Swatch", components=[rect(CENTER, (0, 12), (220, 100)), image(colour, "rounded", False)]),
        obj("Name", components=[rect(CENTER, (0, 12), (220, 100)), label(p["name"], 34, ink)]),
        text("Cost", "FREE" if PRICES[i] == 0 else "{:,}".format(PRICES[i]), BOTTOM, (0, 4), (220, 36), 28, GOLD),
    ])


def card_row():
    cards = [plane_card(i, p) for i, p in enumerate(aircraft.PLANES)]
    width = 20 + len(cards) * 260
    return obj("PlaneCards", components=[
        rect(BOTTOM, (-200, 30), (1340, 180)), image([0.05, 0.1, 0.22, 0.55], "rounded", False),
        comp("ScrollRect", content=GARAGE + "/PlaneCards/Viewport/Content", viewport=GARAGE + "/PlaneCards/Viewport",
             vertical=False, movementType="Clamped"),
    ], children=[
        obj("Viewport", components=[full(), comp("RectMask2D")], children=[
            obj("Content", components=[rect(LEFT, (0, 0), (width, 170))], children=cards),
        ]),
    ])


def buy_button():
    w, h = 400, 130
    return obj("Buy", active=False, components=[
        rect(BOTTOM_RIGHT, (-40, 390), (w, h)), image(ORANGE), comp("Button", onClick=[mm("BuyPlane")]),
    ], children=[
        # The price is the first child: the garage writes it there.
        obj("Price", components=[full(), label("BUY 0", 52)]),
        shine(w, h),
    ])


def tutorial_hint(name, message, anchor, pos, size):
    return panel(name, anchor, pos, size, "#1f8f4a", active=False, raycast=False,
                 extra=[comp("ScaleTween", isX=True, startX=1, endX=1.05, isY=True, startY=1, endY=1.05, isYoYo=True,
                             duration=0.6)],
                 children=[text("Text", message, STRETCH, (0, 0), (-30, -20), 38, best_fit=True)])


def tutorial_overlay():
    """The hints of the plane-buy tutorial, over the garage; they let every control through."""
    card1_x = -200 - 670 + 20 + 260 + 120  # the second card's centre, from the row's place
    hand = obj("handOnPlaneCard", active=False, components=[
        rect(BOTTOM, (card1_x, 230), (120, 120)),
        comp("TweenManager", isX=False, isY=True, startY=270, endY=230, duration=0.6, isLoopable=True, ease="InOutSine"),
    ], children=[
        obj("Ring", components=[rect(CENTER, (0, -10), (110, 110)), image([1, 1, 1, 0.9], "circle", False)]),
        obj("Arrow", components=[rect(CENTER, (0, -14), (110, 110)), label("\u25bc", 84, "#1f8f4a")]),
    ])
    return obj("planeBuyTutorialCanvas", active=False, components=[full()], children=[
        tutorial_hint("tapOnPlaneCardUIObject", "You can afford the GULL!\nTap its card to see it.", BOTTOM,
                      (card1_x + 380, 250), (560, 110)),
        hand,
        tutorial_hint("tapOnBuyCardUIObject", "Tap BUY to make it yours \u2192", BOTTOM_RIGHT, (-460, 400), (620, 110)),
        tutorial_hint("tapOnFlyCardUIObject", "Now tap FLY! \u2192", BOTTOM_RIGHT, (-460, 230), (620, 110)),
    ])


def garage_screen():
    fly = shiny_button("Fly", "FLY", [mm("GPSceneLoader")], BOTTOM_RIGHT, (-40, 210), (400, 150), GREEN, 76,
                       extra=[comp("OwnedPlaneGate")])
    close = button("< BACK", [mm("CloseGarage")], TOP_RIGHT, (-40, -170), (260, 100), GREY, 40, name="CloseGarage")
    return obj("PlaneSelectorBg", active=False, components=[full(), activator()], children=[
        statistics_panel(),
        card_row(),
        buy_button(),
        fly,
        close,
        tutorial_overlay(),
    ])


# ------------------------------------------------------------------ coins, loading, the tutorial's driver

def coins_animation():
    """Shown while a count-up runs: five coins burst from the middle and fly to the header's coin."""
    burst = [(-90, 40), (80, 70), (0, -30), (-60, -90), (110, -40)]
    flights = []
    for k, (x, y) in enumerate(burst):
        flights.append(obj("CoinFlight%d" % k, components=[
            rect(CENTER, (x, y), (72, 72)), image(GOLD, "circle", False),
            comp("AddInventoryAnimation", source="%s/coinsAnimationObject/CoinFlight%d" % (C, k),
                 target=HEADER + "/Wallet/CoinIcon", resource=C + "/coinsAnimationObject/CoinTemplate"),
            comp("TweenManager", isPosition=False, isScale=True, startScale=0.2, endScale=1, duration=0.4),
        ]))
    template = coin_icon("CoinTemplate", (0, 0), 64, active=False)
    template["components"][0] = rect(CENTER, (0, 0), (64, 64))
    return obj("coinsAnimationObject", active=False, components=[full()], children=flights + [template])


def loading_screen():
    cover = scenes.loading_screen()
    cover["components"].append(comp("LoadingProgressBar", fill=C + "/LoadingScreen/Bar/Fill",
                                    frame=C + "/LoadingScreen/Bar"))
    cover["children"].append(obj("Bar", active=False, components=[
        rect(CENTER, (0, -190), (900, 34)), image([0, 0, 0, 0.45], "rounded", False),
    ], children=[obj("Fill", components=[full(), filled(GOLD, 0)])]))
    return cover


def menu_canvas():
    return canvas("Canvas", [
        main_menu_screen(),
        level_selection_screen(),
        garage_screen(),
        header(),
        closable_dialog("NotEnoughCoins", "Not enough coins",
                        "Fly more missions to earn the coins\nfor this aeroplane."),
        # Its OK also shows the new balance in the header.
        closable_dialog("planeBuyDialog", "It's yours!", "Your new aeroplane is ready.\nTap FLY to try it.",
                        also=[mm("HeaderValues")]),
        coins_animation(),
        obj("bigBannerObject", active=False, components=[full()]),
        services.daily_bonus_panel(),
        settings.menu_panel(),
        services.consent_dialog(),
        loading_screen(),
    ])


def menu_controller():
    n_planes, n_levels = len(aircraft.PLANES), len(levels.OBJECTIVES)
    bar_parent = ["ParentLevelBarMode1" if i < CHAPTER1 else "ParentLevelBarMode2" for i in range(n_levels)]
    return obj(MM, components=[comp(
        "MMScript",
        planeBuyTutorial="planeBuyTutorial",
        coinsAnimationObject=C + "/coinsAnimationObject",
        PlaneSelectorBg=GARAGE,
        LevelSelectorBg=LEVELS,
        MainMenuBg=C + "/MainMenuBg",
        Mode1=LEVELS + "/Mode1",
        Mode2=LEVELS + "/Mode2",
        ParentLevelBarMode1=LEVELS + "/ParentLevelBarMode1",
        ParentLevelBarMode2=LEVELS + "/ParentLevelBarMode2",
        LoadingScreen=C + "/LoadingScreen",
        ParentsLevelBar=["%s/%s/LevelBar%d" % (LEVELS, bar_parent[i], i) for i in range(n_levels)],
        chapterUnlockEffect=LEVELS + "/chapterUnlockEffect",
        LevelsInteractable=["%s/%s/LevelButton%d" % (LEVELS, "Mode1" if i < CHAPTER1 else "Mode2", i)
                            for i in range(n_levels)],
        CoinsCollected=HEADER + "/Wallet/CoinsCollected",
        StarsCollected=HEADER + "/Wallet/StarsCollected",
        LevelNoText=HEADER + "/LevelPanel/LevelNoText",
        ModeName=HEADER + "/LevelPanel/ModeName",
        FillerSelectedLevel=HEADER + "/LevelPanel/LevelBar/FillerSelectedLevel",
        bigBannerObject=C + "/bigBannerObject",
        NotEnoughCoins=C + "/NotEnoughCoins",
        Buy=GARAGE + "/Buy",
        MaxSpeed=GARAGE + "/Statistics/MaxSpeedRow/Track/MaxSpeed",
        Handling=GARAGE + "/Statistics/HandlingRow/Track/Handling",
        Weight=GARAGE + "/Statistics/WeightRow/Track/Weight",
        PlaneHighLighter=["%s/PlaneCards/Viewport/Content/PlaneCard%d/PlaneHighLighter" % (GARAGE, i)
                          for i in range(n_planes)],
        Planes=["Turntable/Planes/Plane%d" % i for i in range(n_planes)],
        MaxSpeedValue=SPEED,
        HandlingValue=HANDLING,
        WeightValue=WEIGHT,
        SeatingCapacityValue=SEATS,
        PlaneDesTexts=DESCRIPTIONS,
        planesInteractable=["%s/PlaneCards/Viewport/Content/PlaneCard%d" % (GARAGE, i) for i in range(n_planes)],
        PlanesCost=PRICES,
        SeatingCapacity=GARAGE + "/Statistics/SeatingCapacity",
        PlaneDescriptions=GARAGE + "/Statistics/PlaneDescriptions",
        planeBuyDialog=C + "/planeBuyDialog",
    )])


def plane_buy_tutorial():
    hints = GARAGE + "/planeBuyTutorialCanvas"
    return obj("planeBuyTutorial", active=False, components=[comp(
        "PlaneBuyTutorial",
        tutorialSequence=["TapOnPlaneCard", "TapOnBuyCard", "TapOnFlyCard", "Finished"],
        handOnPlaneCard=hints + "/handOnPlaneCard",
        tapOnPlaneCardUIObject=hints + "/tapOnPlaneCardUIObject",
        planeSelectionScrollRect=GARAGE + "/PlaneCards",
        tapOnBuyCardUIObject=hints + "/tapOnBuyCardUIObject",
        tapOnFlyCardUIObject=hints + "/tapOnFlyCardUIObject",
        planeBuyTutorialCanvas=hints,
    )])


# ------------------------------------------------------------------ the aeroplanes on their stand

STAND = (0.0, 1.0, world.RUNWAY[1] + 120)  # top of the turntable, on the runway


def turntable():
    x, top, z = STAND
    models = []
    for i, p in enumerate(aircraft.PLANES):
        models.append(inst(p["file"], name="Plane%d" % i, active=False, pos=(0, 2.1, 0), overrides=[
            override("AudioSource", "playOnAwake", False),
            override("AeroplaneUserControl2Axis", "enabled", False),
        ]))
    return obj("Turntable", pos=(x, top, z), components=[comp("Spinner", degreesPerSecond=[0, 12, 0])], children=[
        obj("Stand", pos=(0, -0.3, 0), components=[mesh("cylinder", "#3b4452", radius=7, height=0.6, segments=40)]),
        obj("Rim", pos=(0, -0.25, 0), components=[mesh("cylinder", GOLD, radius=7.25, height=0.4, segments=40)]),
        obj("Planes", children=models),
    ])


def camera():
    x, top, z = STAND
    # Off to the right of the stand, so the aeroplane stands clear of the statistics on the left.
    return obj("MenuCamera", tag="MainCamera", pos=(x - 3.5, top + 4.2, z - 17), rot=(7, 9, 0), components=[
        comp("Camera", fieldOfView=42, nearClipPlane=0.5, farClipPlane=3600),
        comp("AudioListener"),
    ])


def main_menu():
    return {"objects": [
        inst("prefabs/SoundManager.json", name="SoundManager"),
        obj("TimeManagement", components=[comp("TimeManagement")]),
        menu_controller(),
        obj("CoinsManager", components=[comp("CoinsManager", coinsText=[HEADER + "/Wallet/CoinsCollected"])]),
        services.menu_ads(),
        services.daily_bonus_controller(),
        world.sky(),
        world.sun(),
        inst("prefabs/World.json", name="World"),
        turntable(),
        camera(),
        menu_canvas(),
        plane_buy_tutorial(),
    ]}
