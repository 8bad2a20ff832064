"""Interface building blocks for a canvas laid out at 1920 x 1080: rectangles,
panels, texts, buttons, and the dialogs both scenes share a look with."""

from layout import obj, comp

WHITE = "#ffffff"
INK = "#1e2430"
PANEL = [0.09, 0.12, 0.2, 0.88]
DIM = [0.02, 0.03, 0.06, 0.55]
GREEN = "#3cb35a"
ORANGE = "#f08a24"
BLUE = "#2f7fd8"
RED = "#d9483b"
GREY = "#5d6472"
GOLD = "#ffcf30"

# Anchor presets: (anchorMin, anchorMax, pivot).
CENTER = ([0.5, 0.5], [0.5, 0.5], [0.5, 0.5])
TOP = ([0.5, 1], [0.5, 1], [0.5, 1])
TOP_LEFT = ([0, 1], [0, 1], [0, 1])
TOP_RIGHT = ([1, 1], [1, 1], [1, 1])
BOTTOM = ([0.5, 0], [0.5, 0], [0.5, 0])
BOTTOM_LEFT = ([0, 0], [0, 0], [0, 0])
BOTTOM_RIGHT = ([1, 0], [1, 0], [1, 0])
RIGHT = ([1, 0.5], [1, 0.5], [1, 0.5])
LEFT = ([0, 0.5], [0, 0.5], [0, 0.5])
STRETCH = ([0, 0], [1, 1], [0.5, 0.5])


def rect(anchor=CENTER, pos=(0, 0), size=(100, 100)):
    lo, hi, pivot = anchor
    return comp("RectTransform", anchorMin=lo, anchorMax=hi, pivot=pivot, anchoredPosition=list(pos),
                sizeDelta=list(size))


def full():
    return rect(STRETCH, (0, 0), (0, 0))


def image(color, sprite="rounded", raycast=True, **extra):
    c = comp("Image", color=color, **extra)
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def label(text, size=40, color=WHITE, align="MiddleCenter", bold=True, best_fit=False):
    c = comp("Text", text=text, fontSize=size, color=color, alignment=align, raycastTarget=False)
    if bold:
        c["fontStyle"] = "Bold"
    if best_fit:
        c.update({"bestFit": True, "resizeTextMinSize": max(10, size // 2), "resizeTextMaxSize": size})
    return c


def text(name, string, anchor=CENTER, pos=(0, 0), size=(600, 80), font=40, color=WHITE, align="MiddleCenter",
         bold=True, active=True, best_fit=False, extra=None):
    comps = [rect(anchor, pos, size), label(string, font, color, align, bold, best_fit)]
    if extra:
        comps += extra
    return obj(name, active=active, components=comps)


def panel(name, anchor=CENTER, pos=(0, 0), size=(600, 400), color=PANEL, children=None, active=True, sprite="rounded",
          extra=None, raycast=True):
    comps = [rect(anchor, pos, size), image(color, sprite, raycast)]
    if extra:
        comps += extra
    return obj(name, active=active, components=comps, children=children)


def group(name, anchor=STRETCH, pos=(0, 0), size=(0, 0), children=None, active=True, extra=None):
    comps = [rect(anchor, pos, size)]
    if extra:
        comps += extra
    return obj(name, active=active, components=comps, children=children)


def binding(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(caption, bindings, anchor=CENTER, pos=(0, 0), size=(320, 110), color=GREEN, font=44, name=None,
           active=True, extra_children=None):
    """A button named after its caption, with the caption as its Label child."""
    kids = [obj("Label", components=[full(), label(caption, font)])]
    if extra_children:
        kids += extra_children
    return obj(name or caption, active=active, components=[
        rect(anchor, pos, size),
        image(color),
        comp("Button", onClick=bindings),
    ], children=kids)


def canvas(name, children, sorting=0):
    return obj(name, components=[
        comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5, sortingOrder=sorting),
    ], children=children)


def dialog(name, title, body_children, size=(980, 620), active=False, dim=True, extra=None, title_color=WHITE):
    """A dimmed full-screen background (the object itself) holding one centred panel."""
    # Every dialog pops into view in real time, also over a game paused at 0.001.
    pop = comp("TweenManager", isPosition=False, isScale=True, startScale=0.6, endScale=1, duration=0.35)
    box = panel("Panel", CENTER, (0, 0), size, PANEL, extra=[pop], children=[
        text("Title", title, TOP, (0, -30), (size[0] - 60, 90), 60, title_color),
    ] + body_children)
    comps = [full(), image(DIM if dim else [0, 0, 0, 0], sprite=None)]
    if extra:
        comps += extra
    return obj(name, active=active, components=comps, children=[box])
