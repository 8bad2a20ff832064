"""Building blocks of scene and prefab files: objects, components, prefab
instances and overrides, written exactly as docs/scene-format.md reads them."""

import math

__all__ = ["obj", "comp", "inst", "override", "mesh", "material", "rnd", "vec", "audio", "deg_heading"]


def rnd(v, digits=3):
    """Numbers as short as they can be: whole numbers without a fraction."""
    if isinstance(v, (list, tuple)):
        return [rnd(x, digits) for x in v]
    r = round(float(v), digits)
    if r == int(r):
        return int(r)
    return r


def vec(*v):
    return rnd(list(v))


def obj(name, components=None, children=None, pos=None, rot=None, scale=None, active=True, tag=None, layer=None,
        id=None):
    o = placed({"name": name}, tag, layer, active, id, pos, rot, scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def placed(o, tag, layer, active, id, pos, rot, scale):
    """Adds what an object and a prefab instance both carry, in the files' key order."""
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if id:
        o["id"] = id
    t = transform(pos, rot, scale)
    if t:
        o["transform"] = t
    return o


def transform(pos=None, rot=None, scale=None):
    """The transform block of an object or instance: only the parts given."""
    t = {}
    if pos is not None:
        t["position"] = rnd(pos)
    if rot is not None:
        t["rotation"] = rnd(rot)
    if scale is not None:
        t["scale"] = rnd(scale)
    return t


def comp(type_, **fields):
    c = {"type": type_}
    for k, v in fields.items():
        if isinstance(v, float):
            v = rnd(v, 4)
        c[k] = v
    return c


def override(type_, field, value, path=None):
    o = {}
    if path:
        o["path"] = path
    o.update({"type": type_, "field": field, "value": value})
    return o


def inst(prefab, name=None, pos=None, rot=None, scale=None, active=True, tag=None, overrides=None, children=None,
         id=None):
    o = {"prefab": prefab}
    if name:
        o["name"] = name
    placed(o, tag, None, active, id, pos, rot, scale)
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def material(color, transparent=False, texture=None):
    m = {"color": color}
    if texture:
        m["texture"] = texture
    if transparent:
        m["transparent"] = True
    return m


def mesh(kind, color, transparent=False, texture=None, **shape):
    """A MeshRenderer: kind is box, sphere, cylinder, cone, torus, capsule, plane or wedge."""
    c = {"type": "MeshRenderer", "mesh": kind}
    for k, v in shape.items():
        c[k] = rnd(v) if isinstance(v, (list, tuple, float)) else v
    c["material"] = material(color, transparent, texture)
    return c


def audio(clip, loop=False, play_on_awake=False, volume=None):
    c = {"type": "AudioSource", "clip": "sounds/" + clip + ".wav"}
    if loop:
        c["loop"] = True
    if play_on_awake:
        c["playOnAwake"] = True
    if volume is not None:
        c["volume"] = volume
    return c


def deg_heading(dx, dz):
    """Heading in degrees about y of a direction in the x-z plane: 0 along +z, 90 along +x."""
    return math.degrees(math.atan2(dx, dz))
