"""The gameplay scene (build index 1) with every level and aeroplane, and the
sound manager both scenes carry; the main menu is menu.py."""

from layout import obj, comp, inst, override, mesh, audio, rnd
import aircraft
import hint_sprites
import levels
import missions
import pickups
import services
import settings
import sprites
import world
from ui import *  # noqa: F401,F403

GH = "GameHandler"
MC = "Canvas/MobileControls"
THROTTLE_IDLE_SHARE = levels.THROTTLE_IDLE_SHARE

# Sound manager field, child object path, clip; music loops.
SOUNDS = [
    ("mainMenu", "Music/MainMenu", "music_main_menu", True),
    ("gamePlay", "Music/GamePlay", "music_gameplay", True),
    ("buttonClick", "Effects/ButtonClick", "button_click", False),
    ("levelFail", "Effects/LevelFail", "level_fail", False),
    ("levelComplete", "Effects/LevelComplete", "level_complete", False),
    ("dialogBox", "Effects/DialogBox", "dialog_box", False),
    ("stampSound", "Effects/Stamp", "stamp", False),
    ("whooshSound", "Effects/Whoosh", "whoosh", False),
    ("weaponUnlockSound", "Effects/WeaponUnlock", "weapon_unlock", False),
    ("weaponEquipSound", "Effects/WeaponEquip", "weapon_equip", False),
    ("chapterUnlockSound", "Effects/ChapterUnlock", "chapter_unlock", False),
    ("coinAddSound", "Effects/CoinAdd", "coin_add", False),
    ("cashAddSound", "Effects/CashAdd", "cash_add", False),
]


def sound_manager_prefab():
    # A reference takes the first component of its type on the object it
    # names, so each source sits on an object of its own. The greeting is
    # the exception: it plays from the manager's enable step, before any
    # child has woken, so it is the manager's own (and only) source.
    fields = {"welcomeBackSound": "."}
    groups = {}
    for field, path, clip, loop in SOUNDS:
        fields[field] = path
        group, name = path.split("/")
        groups.setdefault(group, []).append(obj(name, components=[audio(clip, loop=loop)]))
    return obj("SoundManager", components=[
        audio("welcome_back"),
        comp("SoundManager", soundVolume=0.8, musicVolume=0.6, **fields),
    ], children=[obj(g, children=kids) for g, kids in groups.items()])


def gh(op, arg=None):
    return binding(GH, "GameHandler", op, arg)


def close(path):
    return binding(path, "ObjectActivator", "SetActive", False)


# ------------------------------------------------------------------ gameplay HUD

def counter_panel():
    ring_icon = obj("Icon", components=[rect(LEFT, (18, 0), (70, 70)), image(pickups.RING_YELLOW, "circle", False)],
                    children=[obj("Hole", components=[rect(CENTER, (0, 0), (40, 40)), image(PANEL, "circle", False)])])
    rings = panel("RingsCounter", TOP_LEFT, (0, 0), (340, 100), PANEL, raycast=False, children=[
        ring_icon,
        text("RingText", "0/0", LEFT, (100, 0), (230, 90), 54, align="MiddleLeft"),
    ])
    goal = panel("GoalCounter", TOP_LEFT, (0, -115), (340, 80), PANEL, active=False, raycast=False, children=[
        obj("Flag", components=[rect(LEFT, (22, 0), (50, 50)), image("#ffffff", "rounded", False)]),
        text("Label", "Goal ahead", LEFT, (90, 0), (240, 70), 36, align="MiddleLeft"),
    ])
    money = panel("BalloonMoney", TOP_LEFT, (0, -115), (340, 80), PANEL, active=False, raycast=False, children=[
        obj("Balloon", components=[rect(LEFT, (22, 0), (50, 58)), image("#e8383d", "circle", False)]),
        text("Label", "500$ each", LEFT, (88, 0), (250, 70), 36, GOLD, align="MiddleLeft"),
    ])
    return group("CounterBG", TOP_LEFT, (30, -30), (340, 200), children=[rings, goal, money])


def altitude_gauge():
    slider = obj("AltitudeSlider", components=[
        rect(RIGHT, (-46, -30), (34, 440)),
        comp("Slider", minValue=0, maxValue=300, direction="BottomToTop", interactable=False,
             fillRect=MC + "/AltitudeSlider/FillArea/Fill", handleRect=MC + "/AltitudeSlider/HandleArea/Handle"),
    ], children=[
        obj("Background", components=[full(), image(PANEL, "rounded", False)]),
        obj("FillArea", components=[rect(STRETCH, (0, 0), (-12, -12))], children=[
            obj("Fill", components=[full(), image("#5fc7ff", "rounded", False)]),
        ]),
        obj("HandleArea", components=[rect(STRETCH, (0, 0), (0, -24))], children=[
            obj("Handle", components=[rect(CENTER, (0, 0), (58, 24)), image("#ffffff", "rounded", False)]),
        ]),
    ])
    readout = text("Altitude", "0", RIGHT, (-96, 170), (250, 60), 36, align="MiddleRight")
    caption = text("AltitudeLabel", "ALT", RIGHT, (-96, 220), (250, 40), 26, [0.8, 0.88, 1, 1], align="MiddleRight")
    return [slider, readout, caption]


def stick():
    knob = obj("Joystick", components=[
        rect(CENTER, (0, 0), (150, 150)),
        image([1, 1, 1, 0.92], "circle"),
        comp("Joystick", MovementRange=100),
        # The same knob also writes the axes the four-axis control and the in-flight tutorial read.
        comp("Joystick", MovementRange=100, horizontalAxisName="Mouse X", verticalAxisName="Mouse Y"),
        comp("StickKeyDriver"),
        # The first touch of the stick clears the tutorial's opening hints.
        comp("PointerDownTrigger", onPointerDown=[binding(TUTORIAL, "TutorialHandler", "OnDragPressed")]),
    ])
    return obj("Stick", components=[rect(BOTTOM_LEFT, (90, 70), (330, 330)), image([1, 1, 1, 0.22], "circle")],
               children=[
                   obj("Ring", components=[rect(CENTER, (0, 0), (250, 250)), image([1, 1, 1, 0.12], "circle", False)]),
                   knob,
               ])


def tilt_input(name, around, axis):
    # Turning the device clockwise banks right; tipping its top edge towards
    # the player pulls the nose up, as pulling the stick down does, so the
    # pitch inputs read the tip the other way round (a negative full angle).
    full_angle = 25 if around == "ForwardAxis" else -25
    return obj(name, components=[comp("TiltInput", tiltAroundAxis=around, fullTiltAngle=full_angle,
                                      mapping={"type": "NamedAxis", "axisName": axis})])


def tilt_controls():
    # The tutorial reads "Mouse X" and "Mouse Y", so the tilt writes them too.
    # A turn input also sets "Horizontal" to -1, 0 or 1 as it goes, so the one
    # that writes "Horizontal" itself comes after it and has the last word.
    return obj("TiltControls", active=False, components=[full()], children=[
        tilt_input("TiltSteerTutorial", "ForwardAxis", "Mouse X"),
        tilt_input("TiltSteer", "ForwardAxis", "Horizontal"),
        tilt_input("TiltPitch", "SidewaysAxis", "Vertical"),
        tilt_input("TiltPitchTutorial", "SidewaysAxis", "Mouse Y"),
        # Where the stick would be, so the tutorial's ring round the controls fits either.
        obj("TiltPicture", components=[rect(BOTTOM_LEFT, (STICK_CENTRE[0] - 90, STICK_CENTRE[1] - 90), (180, 180)),
                                       image([1, 1, 1, 0.85], hint_sprites.path("tilt_picture"), False)]),
        text("TiltHint", "Tilt to steer\n(I J K L on a keyboard)", BOTTOM_LEFT, (460, 175), (440, 120), 34,
             align="MiddleLeft"),
    ])


def speed_toggle():
    plane_bindings = [binding("Planes/Plane%d" % i, "AeroplaneController", "DoublexPower",
                              {"ref": MC + "/DoubleXBg/1x/Label"}) for i in range(len(aircraft.PLANES))]
    return panel("DoubleXBg", BOTTOM_RIGHT, (-40, 40), (230, 130), PANEL, children=[
        button("1x", [gh("ButtonClickSound")] + plane_bindings, CENTER, (0, 0), (190, 96), ORANGE, 52),
    ])


def timer_panel():
    return panel("TimerBG", TOP, (0, -240), (280, 96), PANEL, active=False, raycast=False, children=[
        obj("Clock", components=[rect(LEFT, (22, 0), (56, 56)), image(GOLD, "circle", False)]),
        obj("TimerText", components=[
            rect(LEFT, (92, 0), (170, 86)), label("01:30", 52, align="MiddleLeft"),
            comp("Timer", countdown=True, minutes=1, seconds=30),
        ]),
    ])


def mobile_controls():
    # The reminder badge over the objective line pulses once, with its bleep, a few seconds into the flight.
    buzzer = obj("Buzzer", components=[rect(LEFT, (-40, 0), (84, 84)), image(GOLD, "circle", False),
                                       audio("reminder_buzz")], children=[
        text("Mark", "!", STRETCH, (0, 0), (0, 0), 60, INK),
    ])
    # Below the banner strip at the top of the screen.
    top_bar = panel("TopBar", TOP, (0, -130), (960, 92), PANEL, raycast=False, extra=[audio("dialog_box")], children=[
        text("TopBarText", "", STRETCH, (0, 0), (-40, 0), 40, best_fit=True),
        buzzer,
    ])
    return obj("MobileControls", components=[full()], children=[
        top_bar,
        counter_panel(),
        timer_panel(),
        button("Pause", [gh("GamePaused")], TOP_RIGHT, (-30, -30), (210, 92), GREY, 40),
    ] + altitude_gauge() + [
        button("DROP", [gh("DropPacket")], BOTTOM_RIGHT, (-40, 200), (230, 120), RED, 48, name="DropButton", active=False),
        speed_toggle(),
        stick(),
        tilt_controls(),
    ])


# ------------------------------------------------------------------ gameplay dialogs

def objective_dialog():
    return dialog("ObjDialoguebg", "Mission", [
        text("ObjectiveText", "", CENTER, (0, 30), (880, 300), 42, best_fit=True),
        button("OK", [gh("Ok_Dialogue_Pressed"), close("Canvas/ObjDialoguebg")], BOTTOM, (0, 40), (320, 120), GREEN, 52),
    ], size=(1000, 600), extra=[comp("ObjectActivator"), services.level_start_log()])


def pause_dialog():
    return settings.in_pause_dialog(dialog("GamePausedbg", "Paused", [
        button("Resume", [gh("Resume")], CENTER, (0, 90), (420, 110), GREEN),
        button("Restart", [gh("Restart")], CENTER, (-170, -50), (300, 100), ORANGE, 40),
        button("Home", [gh("Home")], CENTER, (170, -50), (300, 100), BLUE, 40),
        text("ControlsLabel", "Controls", CENTER, (0, -150), (600, 50), 32, [0.8, 0.85, 0.95, 1]),
        button("Joystick", [gh("JoystickController")], CENTER, (-250, -225), (230, 86), GREY, 36),
        button("Tilt", [gh("TiltController")], CENTER, (0, -225), (230, 86), GREY, 36),
        # Takes the device's present attitude as level, for the tilt scheme.
        button("Calibrate", [gh("CaliberatedFunc"), gh("ButtonClickSound")], CENTER, (250, -225), (230, 86), BLUE, 34),
    ], size=(820, 820), extra=[services.paused_log()]), gh("ButtonClickSound"))


FAILED = "Canvas/LevelFailedbg"
COMPLETE = "Canvas/LevelCompbg/Panel"


def countdown_clock(pos, size=210):
    """The offers' clock: a ring holding the countdown figure, which the offer
    resizes to each figure's own size."""
    first = sprites.countdown_path(sprites.COUNTDOWN[0])
    return obj("Clock", components=[rect(CENTER, pos, (size, size)), image("#1b2a4a", "circle", False)], children=[
        obj("Ring", components=[rect(CENTER, (0, 0), (size - 16, size - 16)), image(GOLD, "circle", False)], children=[
            obj("Face", components=[rect(CENTER, (0, 0), (size - 40, size - 40)), image("#1b2a4a", "circle", False)]),
        ]),
        obj("Figure", components=[rect(CENTER, (0, 0), (sprites.FIGURE_SIZE, sprites.FIGURE_SIZE)),
                                  image(WHITE, first, False)]),
    ])


def offer_timer(kind, path, deed, **extra):
    return comp(kind, clockTimer=path + "/Clock/Figure", deedButton=path + "/" + deed,
                cancelButton=path + "/NoThanks", timerTextSprite=[sprites.countdown_path(n) for n in sprites.COUNTDOWN],
                **extra)


def failed_panel():
    failure = panel("FailedDialog", CENTER, (0, 0), (900, 520), PANEL, active=False, extra=[services.fail_log()],
                    children=[
        text("Title", "Mission failed", TOP, (0, -40), (840, 100), 64, "#ff8a7a"),
        text("Message", "Crashed! Try the level again.", CENTER, (0, 40), (820, 90), 40),
        button("Restart", [gh("Restart")], BOTTOM, (-170, 50), (300, 110), ORANGE),
        button("Home", [gh("Home")], BOTTOM, (170, 50), (300, 110), BLUE),
    ])
    # Child 0, the hint, goes when the countdown ends; the Revive button then
    # rises 300 into the clock's place and the decline shows where it was.
    offer = FAILED + "/ReviveOffer"
    revive = panel("ReviveOffer", CENTER, (0, 0), (900, 640), PANEL, active=False,
                   extra=[offer_timer("ReviveTimer", offer, "Revive")], children=[
        text("Hint", "Watch a short video to fly on from here", TOP, (0, -150), (840, 60), 36, [0.85, 0.92, 1, 1]),
        text("Title", "Crashed!", TOP, (0, -40), (840, 100), 64, "#ff8a7a"),
        countdown_clock((0, 10)),
        button("Revive", [services.revive_video()], CENTER, (0, -200), (400, 120), GREEN, 54),
        button("No thanks", [binding(offer, "ReviveTimer", "NoThanks")], CENTER, (0, -220), (300, 90), GREY, 38,
               name="NoThanks", active=False),
    ])
    return obj("LevelFailedbg", active=False, components=[full(), image(DIM, None)], children=[failure, revive])


PROMOTIONS = [
    ("Seaplane Bay", "Land on every lake of the coast", "#2f9fd8"),
    ("Night Mail", "Fly the mail through the storm", "#6a4fc8"),
    ("Airshow", "Loops, rolls and smoke trails", "#e0662a"),
]


def double_reward():
    """The double-reward offer beside the completion's figures: one promotion
    card of three, a countdown, and the Claim button that rises 400 into the
    hint's place when it ends. A watched video pays the level's reward again."""
    offer = COMPLETE + "/DoubleReward"
    cards = []
    for i, (title, line, colour) in enumerate(PROMOTIONS):
        cards.append(panel("Card%d" % i, CENTER, (0, -92), (600, 110), colour, active=False, raycast=False, children=[
            obj("Icon", components=[rect(LEFT, (20, 0), (76, 76)), image([1, 1, 1, 0.9], "rounded", False)]),
            text("Name", title, LEFT, (115, 18), (460, 50), 36, align="MiddleLeft"),
            text("Line", line, LEFT, (115, -24), (460, 40), 26, [1, 1, 1, 0.85], bold=False, align="MiddleLeft"),
        ]))
    return panel("DoubleReward", CENTER, (400, -60), (680, 500), [0.05, 0.08, 0.15, 0.6], raycast=False,
                  extra=[offer_timer("DoubleRewardTimer", offer, "Claim",
                                     crossPromotionCards=["%s/Card%d" % (offer, i) for i in range(len(cards))])],
                  children=[
        text("Hint", "Double your coins with a short video!", TOP, (0, -20), (640, 60), 36, GOLD, best_fit=True),
        countdown_clock((0, 60), 170),
        button("Claim", [services.double_reward_video()], CENTER, (0, -195), (300, 86), GREEN, 46),
        button("No thanks", [binding(offer, "DoubleRewardTimer", "NoThanks")], CENTER, (0, -195), (260, 76), GREY, 34,
               name="NoThanks", active=False),
    ] + cards)


def complete_dialog():
    coins = panel("CoinsRow", CENTER, (-380, 90), (520, 110), [0, 0, 0, 0.25], raycast=False, children=[
        obj("Coin", components=[rect(LEFT, (30, 0), (76, 76)), image(GOLD, "circle", False)]),
        text("Coins", "0", LEFT, (130, 0), (360, 100), 64, GOLD, align="MiddleLeft"),
    ])
    stars = panel("StarsRow", CENTER, (-380, -35), (520, 110), [0, 0, 0, 0.25], raycast=False, children=[
        obj("Star", components=[rect(LEFT, (30, 0), (76, 76)), image("#ffe14a", "rounded", False)]),
        text("Stars", "0", LEFT, (130, 0), (360, 100), 64, "#ffe14a", align="MiddleLeft"),
    ])
    return dialog("LevelCompbg", "Level complete!", [
        coins, stars,
        button("Next", [gh("Next")], BOTTOM, (-380, 45), (260, 110), GREEN, 48),
        button("Restart", [gh("Restart")], BOTTOM, (-640, 45), (230, 100), ORANGE, 38),
        button("Home", [gh("Home")], BOTTOM, (-120, 45), (230, 100), BLUE, 38),
        double_reward(),
    ], size=(1560, 700), title_color=GOLD, extra=[services.complete_log()])


def landing_guide():
    """The guided landing's interface, shown by the approach trigger: the
    throttle lever (a scroll bar, full power at the top) with its instruction,
    then, after touchdown, the brake button with its own."""
    guide = "Canvas/LandingGuide"
    lever = obj("ThrottleSlider", active=False, components=[
        rect(RIGHT, (-330, 20), (120, 520)),
        image(PANEL, "rounded"),
        comp("Scrollbar", direction="BottomToTop", size=0.18, value=1,
             handleRect=guide + "/ThrottleSlider/SlidingArea/Handle"),
        comp("ThrottleLever", idleShare=THROTTLE_IDLE_SHARE),
    ], children=[
        obj("SlidingArea", components=[rect(STRETCH, (0, 0), (-24, -24))], children=[
            obj("Handle", components=[full(), image(ORANGE, "rounded", False)], children=[
                obj("Label", components=[full(), label("THR", 30)]),
            ]),
        ]),
        text("Full", "FULL", TOP, (0, 50), (160, 40), 28, [0.85, 0.92, 1, 1]),
        text("Idle", "IDLE", BOTTOM, (0, -50), (160, 40), 28, [0.85, 0.92, 1, 1]),
    ])
    brakes = obj("BrakesButton", active=False, components=[
        rect(BOTTOM_RIGHT, (-300, 60), (260, 140)), image(RED), comp("HoldButton", buttonName="Fire1"),
    ], children=[obj("Label", components=[full(), label("BRAKE", 48)])])
    return group("LandingGuide", children=[
        panel("BgUi", CENTER, (0, 300), (1100, 150), [0.02, 0.03, 0.06, 0.7], active=False, raycast=False),
        text("ThrottleText", "Pull the throttle lever all the way down to slow down for the landing",
             CENTER, (0, 300), (1040, 120), 44, active=False, best_fit=True),
        text("BrakeText", "You are down! Hold the brake to stop on the runway", CENTER, (0, 300), (1040, 120), 44,
             active=False, best_fit=True),
        lever,
        brakes,
    ])


def scheme_picture(name, sprite, x, caption):
    return obj(name, components=[rect(CENTER, (x, 40), (300, 300)), image([0.12, 0.16, 0.26, 1], "rounded", False)],
               children=[
                   obj("Picture", components=[rect(CENTER, (0, 25), (200, 200)), image(WHITE, hint_sprites.path(sprite), False)]),
                   text("Caption", caption, BOTTOM, (0, 12), (280, 56), 28, [0.85, 0.9, 1, 1], bold=False),
               ])


def controller_windows():
    log = "Canvas/controllerWindow"
    choice = dialog("controllerWindow", "How do you want to fly?", [
        scheme_picture("StickPicture", "stick_picture", -220, "the stick, or arrows"),
        scheme_picture("TiltPicture", "tilt_picture", 220, "tilt, or I J K L"),
        button("Joystick", [gh("JoystickController"), binding(log, "ControllerLog", "JoystickLog")], BOTTOM,
               (-220, 45), (300, 110), GREEN),
        button("Tilt", [gh("TiltController"), binding(log, "ControllerLog", "TiltLog")], BOTTOM, (220, 45),
               (300, 110), BLUE),
    ], size=(980, 640), extra=[comp("ControllerLog")])
    help_window = dialog("controllerHelpWindow", "Flying the aeroplane", [
        obj("StickHelp", components=[rect(CENTER, (-230, 55), (420, 300))], children=[
            obj("Picture", components=[rect(TOP, (0, 0), (120, 120)), image(WHITE, hint_sprites.path("stick_picture"), False)]),
            text("Text", "Stick: drag the knob to bank and to climb\nor dive; let go and the aeroplane levels\n"
                         "out. The arrow keys and a controller\nmove it too.", BOTTOM, (0, 0), (420, 170), 28,
                 bold=False, best_fit=True),
        ]),
        obj("TiltHelp", components=[rect(CENTER, (230, 55), (420, 300))], children=[
            obj("Picture", components=[rect(TOP, (0, 0), (120, 120)), image(WHITE, hint_sprites.path("tilt_picture"), False)]),
            text("Text", "Tilt: hold the device upright; turn it\nto bank, tip its top towards you to climb.\n"
                         "Calibrate in the pause menu. On a\nkeyboard: I J K L.", BOTTOM, (0, 0), (420, 170), 28,
                 bold=False, best_fit=True),
        ]),
        text("Switch", "Switch any time here or in the pause menu.", BOTTOM, (0, 150), (900, 44), 28,
             [0.8, 0.85, 0.95, 1], bold=False),
        button("Joystick", [gh("JoystickController")], BOTTOM, (-300, 40), (260, 100), GREY, 36),
        button("Tilt", [gh("TiltController")], BOTTOM, (0, 40), (260, 100), GREY, 36),
        button("OK", [gh("ButtonClickSound"), close("Canvas/controllerHelpWindow")], BOTTOM, (300, 40), (260, 100),
               GREEN),
    ], size=(1040, 640), extra=[comp("ObjectActivator")])
    return [choice, help_window]


TUTORIAL = "Canvas/Tutorialbg"
STICK_CENTRE = (255, 235)  # the stick's centre from the screen's bottom-left, canvas units


def hint(name, sprite, anchor, pos, size, pulse=False):
    extra = [comp("TweenManager", isPosition=False, isScale=True, isScaleLoop=True, startScale=1.15, endScale=1,
                  duration=0.6, scaleLoopType="Yoyo")] if pulse else []
    return obj(name, active=False, components=[rect(anchor, pos, size), image(WHITE, hint_sprites.path(sprite), False)]
               + extra)


def tutorial_panel():
    """The tutorial's panel: its guidance line in a box above the stick and
    its hints (by index: the way ahead, the stick, then tilt and stick
    pictures of the two steps, then the inverted pitch step's two). It covers the screen but takes no touches."""
    x, y = STICK_CENTRE
    hints = [
        hint("HintAhead", "arrow_up", CENTER, (0, 170), (150, 150), pulse=True),
        # Round the controls, whichever scheme shows there: the stick, or the tilt picture.
        hint("HintStick", "highlight_ring", BOTTOM_LEFT, (x - 185, y - 185), (370, 370), pulse=True),
        hint("HintTiltToward", "tilt_toward", CENTER, (0, 60), (260, 260), pulse=True),
        hint("HintTiltTurn", "tilt_turn", CENTER, (0, 60), (260, 260), pulse=True),
        hint("HintStickDown", "arrow_down", BOTTOM_LEFT, (x - 70, y - 230), (140, 140), pulse=True),
        hint("HintStickRight", "arrow_right", BOTTOM_LEFT, (x + 90, y - 70), (140, 140), pulse=True),
        # The pitch steps with pitch inverted in the settings.
        hint("HintTiltAway", "tilt_away", CENTER, (0, 60), (260, 260), pulse=True),
        hint("HintStickUp", "arrow_up", BOTTOM_LEFT, (x - 70, y + 90), (140, 140), pulse=True),
    ]
    return obj("Tutorialbg", active=False, components=[
        full(),
        comp("TutorialHandler", pauseButton=MC + "/Pause", TutorialText=TUTORIAL + "/TextBox/TutorialText",
             GuidanceTexts=missions.TUTORIAL_TEXTS, TutorialObjs=[TUTORIAL + "/" + h["name"] for h in hints]),
    ], children=[
        panel("TextBox", TOP, (0, -150), (1100, 130), PANEL, raycast=False, children=[
            text("TutorialText", "", STRETCH, (0, 0), (-40, -20), 40, best_fit=True),
        ]),
    ] + hints)


def loading_screen():
    def blob(name, colour, pos, size):
        return obj(name, components=[rect(CENTER, pos, size), image(colour, "circle", False)])

    return obj("LoadingScreen", components=[full(), image("#15325f", None)], children=[
        obj("Sky", components=[rect(([0, 0.35], [1, 1], [0.5, 0.5]), (0, 0), (0, 0)), image("#2f6fc2", None, False)]),
        blob("Sun", "#ffd54a", (640, 330), (190, 190)),
        blob("CloudA", [1, 1, 1, 0.9], (-620, 300), (260, 110)),
        blob("CloudB", [1, 1, 1, 0.9], (-520, 330), (200, 120)),
        blob("CloudC", [1, 1, 1, 0.85], (420, 230), (240, 90)),
        blob("HillLeft", "#4f9a45", (-560, -330), (1300, 520)),
        blob("HillRight", "#468c3e", (620, -360), (1400, 560)),
        obj("Ground", components=[rect(([0, 0], [1, 0.36], [0.5, 0.5]), (0, 0), (0, 0)), image("#3f8a3a", None, False)]),
        text("Title", "Propwash", CENTER, (0, 90), (1400, 240), 190),
        text("Subtitle", "Loading...", CENTER, (0, -80), (900, 80), 48, [0.9, 0.95, 1, 1]),
    ])


def gameplay_canvas():
    return canvas("Canvas", [
        mobile_controls(),
        tutorial_panel(),
        landing_guide(),
    ] + controller_windows() + [
        objective_dialog(),
        pause_dialog(),
        failed_panel(),
        complete_dialog(),
        services.native_ad_area(),
        loading_screen(),
    ])


# ------------------------------------------------------------------ gameplay world

def camera_rig():
    return obj("CameratargetScript", components=[
        comp("FollowCamera", distance=17, height=4.5, lookAhead=35, turnSpeed=2.5, bankFollow=0.25),
    ], children=[
        obj("MainCamera", tag="MainCamera", components=[
            comp("Camera", fieldOfView=50, nearClipPlane=0.5, farClipPlane=3600),
            comp("AudioListener"),
            comp("RadialBlur", enabled=False, strength=0.35),
        ]),
    ])


def planes():
    out = []
    for i, p in enumerate(aircraft.PLANES):
        out.append(inst(p["file"], name="Plane%d" % i, active=False, overrides=[
            override("AeroplaneController", "MainCamera", "CameratargetScript/MainCamera"),
        ]))
    return obj("Planes", children=out)


def wrecks():
    return obj("DestroyedPlanes", children=[aircraft.wreck(i, p) for i, p in enumerate(aircraft.PLANES)])


def game_handler():
    n_planes, n_levels = len(aircraft.PLANES), len(levels.OBJECTIVES)
    return obj("GameHandler", components=[
        comp("GameHandler",
             RaceObject="Levels/Level%d/RaceObject" % levels.RACE,
             DoubleXBg=MC + "/DoubleXBg",
             TimerBG=MC + "/TimerBG",
             CounterBG=MC + "/CounterBG",
             CameratargetScript="CameratargetScript",
             MobileControls=MC,
             ObjDialoguebg="Canvas/ObjDialoguebg",
             LevelFailedbg="Canvas/LevelFailedbg",
             GamePausedbg="Canvas/GamePausedbg",
             LevelCompbg="Canvas/LevelCompbg",
             Tutorialbg="Canvas/Tutorialbg",
             LoadingScreen="Canvas/LoadingScreen",
             AxisRudderX=True,
             PlaneRotatorZ=True,
             CentralSmoothnessLimit=4.0,
             Planes=["Planes/Plane%d" % i for i in range(n_planes)],
             DestroyedPlanes=["DestroyedPlanes/Wreck%d" % i for i in range(n_planes)],
             Levels=["Levels/Level%d" % i for i in range(n_levels)],
             SpawnPositions=["Levels/Level%d/SpawnPosition" % i for i in range(n_levels)],
             LevelObjectives=levels.OBJECTIVES,
             hitBlastScripts=world.obstacle_paths(),
             RingText=MC + "/CounterBG/RingsCounter/RingText",
             ObjectiveText="Canvas/ObjDialoguebg/Panel/ObjectiveText",
             TopBarText=MC + "/TopBar/TopBarText",
             Altitude=MC + "/Altitude",
             AltitudeSlider=MC + "/AltitudeSlider",
             FireEmbers="FireEmbers",
             FireWorks="FireWorks",
             Coins="Canvas/LevelCompbg/Panel/CoinsRow/Coins",
             Stars="Canvas/LevelCompbg/Panel/StarsRow/Stars",
             DropButton=MC + "/DropButton",
             buzzerObj=MC + "/TopBar/Buzzer",
             joystickController=[MC + "/Stick"],
             tiltController=[MC + "/TiltControls"],
             controllerWindow="Canvas/controllerWindow",
             controllerHelpWindow="Canvas/controllerHelpWindow",
             nativeAdObject=services.NATIVE_AREA),
        # Played by the level controller as the completion cuts to the celebration shot.
        audio("whoosh", volume=0.7),
        # The back key opens the pause dialog whatever else is up, the tutorial's freezes included.
        comp("BackKeyPause"),
    ])


def gameplay():
    return {"objects": [
        inst("prefabs/SoundManager.json", name="SoundManager"),
        world.sky(),
        world.sun(),
        inst("prefabs/World.json", name="World"),
        world.world_edge(),
        obj("Levels", children=levels.all_levels()),
        planes(),
        wrecks(),
        pickups.fireworks(),
        pickups.fire_embers(),
        camera_rig(),
        gameplay_canvas(),
        game_handler(),
        services.gameplay_ads(),
    ]}
