"""The settings panel, the same in both scenes: in the main menu behind its
SETTINGS button, and in the gameplay scene over the pause dialog, whose box
it hides while it is open. SettingsPanel carries the control scheme and the
recalibration; each slider and switch keeps its own setting (SettingSlider,
SettingToggle), saved and applied as it changes.

Every object path a component names starts at the panel's own path, which
the scene passes in."""

from layout import obj, comp
from ui import *  # noqa: F401,F403

SIZE = (1700, 860)
MUTED = [0.8, 0.86, 0.96, 1]
LEFT_ROWS = [260, 150, 40, -70, -180]  # y of the rows, from the box's centre
RIGHT_ROWS = [260, 150, 40, -70]
TOGGLE_ON, TOGGLE_OFF = GREEN, GREY
SOLID = [0.09, 0.12, 0.2, 1]


def panel_op(root, op):
    return binding(root, "SettingsPanel", op)


def caption(name, words, x, y, width=340):
    return text(name, words, CENTER, (x, y), (width, 64), 34, MUTED, align="MiddleLeft", bold=False)


def slider_row(root, name, words, setting, y):
    path = "%s/Panel/%s" % (root, name)
    track = obj(name, components=[
        rect(CENTER, (-290, y), (340, 44)),
        image([0, 0, 0, 0.45], "rounded"),
        comp("Slider", minValue=0, maxValue=1, fillRect=path + "/FillArea/Fill", handleRect=path + "/HandleArea/Handle"),
        comp("SettingSlider", setting=setting, valueText="%s/Panel/%sValue" % (root, name)),
    ], children=[
        obj("FillArea", components=[rect(STRETCH, (0, 0), (-12, -12))], children=[
            obj("Fill", components=[full(), image("#5fc7ff", "rounded", False)]),
        ]),
        obj("HandleArea", components=[rect(STRETCH, (0, 0), (-40, 0))], children=[
            obj("Handle", components=[rect(CENTER, (0, 0), (36, 58)), image(WHITE, "rounded", False)]),
        ]),
    ])
    return [
        caption(name + "Label", words, -640, y),
        track,
        text(name + "Value", "", CENTER, (-55, y), (110, 64), 34, align="MiddleRight"),
    ]


def toggle_row(root, words, setting, y, on="ON", off="OFF"):
    """A switch: the whole row is its button, named after its caption, with
    the state in a pill at its right end."""
    name = "".join(w[:1].upper() + w[1:] for w in words.split())
    path = "%s/Panel/%s" % (root, name)
    return [obj(name, components=[
        rect(CENTER, (420, y), (760, 84)),
        image([1, 1, 1, 0.05]),
        comp("Button", onClick=[binding(path, "SettingToggle", "Toggle")]),
        comp("SettingToggle", setting=setting, stateText=path + "/State/Text", stateImage=path + "/State", onText=on,
             offText=off, onColor=TOGGLE_ON, offColor=TOGGLE_OFF),
    ], children=[
        obj("Label", components=[rect(LEFT, (20, 0), (500, 64)), label(words, 34, MUTED, "MiddleLeft", bold=False)]),
        obj("State", components=[rect(RIGHT, (-8, 0), (200, 70)), image(TOGGLE_OFF, "rounded", False)], children=[
            obj("Text", components=[full(), label(off, 38)]),
        ]),
    ])]


def scheme_button(root, name, words, op, x, y):
    # The gold frame behind the button marks the scheme in use.
    return [
        obj(name + "Mark", active=False, components=[rect(CENTER, (x, y), (196, 96)), image(GOLD, "rounded", False)]),
        button(words, [panel_op(root, op)], CENTER, (x, y), (180, 80), BLUE, 36, name=name),
    ]


def panel(root, dim=True, covers=(), big_banner=False):
    """The panel at object path `root`, hidden until shown; `covers` are the
    objects it hides while it is open, `big_banner` whether the big banner of
    what it covers goes too."""
    box = root + "/Panel"
    left, right = LEFT_ROWS, RIGHT_ROWS
    body = (
        slider_row(root, "MusicVolume", "Music", "MusicVolume", left[0])
        + slider_row(root, "SoundVolume", "Effects", "SoundVolume", left[1])
        + slider_row(root, "StickSensitivity", "Stick sensitivity", "StickSensitivity", left[2])
        + [caption("ControlsLabel", "Controls", -640, left[3])]
        + scheme_button(root, "Stick", "STICK", "ChooseJoystick", -360, left[3])
        + scheme_button(root, "Tilt", "TILT", "ChooseTilt", -160, left[3])
        + [
            caption("TiltLevelLabel", "Tilt level", -640, left[4]),
            button("RECALIBRATE", [panel_op(root, "Recalibrate")], CENTER, (-290, left[4]), (320, 80), ORANGE, 34,
                   name="Recalibrate"),
            text("Calibrated", "Level set!", CENTER, (0, left[4]), (220, 64), 34, GOLD, align="MiddleLeft",
                 active=False),
        ]
        + toggle_row(root, "Invert pitch", "InvertPitch", right[0])
        + toggle_row(root, "Ghost of best flight", "GhostsOn", right[1])
        + toggle_row(root, "Pause in background", "PauseOnFocusLoss", right[2])
        + toggle_row(root, "Ads chosen for you", "ConsentGiven", right[3], on="YES", off="NO")
        + [
            text("Notice", "", CENTER, (0, -255), (1500, 44), 28, "#ff8a7a", bold=False, best_fit=True),
            button("CLOSE", [panel_op(root, "Close")], BOTTOM, (0, 30), (320, 100), GREEN, 44, name="Close"),
        ]
    )
    d = dialog(root.split("/")[-1], "Settings", body, size=SIZE, dim=dim, extra=[
        comp("ObjectActivator"),
        comp("SettingsPanel", hideWhileOpen=list(covers), joystickMark=box + "/StickMark",
             tiltMark=box + "/TiltMark", recalibrateButton=box + "/Recalibrate", calibratedNote=box + "/Calibrated",
             noticeText=box + "/Notice", hidesBigBanner=big_banner),
    ])
    # Opaque, unlike the other dialogs: nothing of what lies under it (the
    # daily bonus, the pause dialog) shows through its rows.
    d["children"][0]["components"][1]["color"] = SOLID
    return d


def open_binding(root):
    return binding(root, "ObjectActivator", "SetActive", True)


# ------------------------------------------------------------------ the hooks in the two scenes

MENU_ROOT = "Canvas/Settings"
PAUSE = "Canvas/GamePausedbg"
PAUSE_ROOT = PAUSE + "/Settings"


def menu_button(click):
    """Beside the main menu's PRIVACY button; `click` is the menu's click sound."""
    return button("SETTINGS", [click, open_binding(MENU_ROOT)], BOTTOM_LEFT, (280, 40), (260, 80), GREY, 32,
                  name="Settings")


def menu_panel():
    return panel(MENU_ROOT)


def in_pause_dialog(pause, click):
    """Adds the SETTINGS button to the pause dialog's box and the panel over
    it; the pause dialog's own dim stays under the panel."""
    box = pause["children"][0]
    box["children"].append(button("SETTINGS", [click, open_binding(PAUSE_ROOT)], CENTER, (0, -330), (420, 90), GREY,
                                  40, name="Settings"))
    pause["children"].append(panel(PAUSE_ROOT, dim=False, covers=[PAUSE + "/Panel"], big_banner=True))
    return pause
