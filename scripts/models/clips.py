"""The foot soldiers' clips: key poses of their rigid parts, written as the bone tracks of the
animator states in content/animations (the states, transitions and events stay as they are).

A part turns about its joint (hip, shoulder, neck, waist), not its centre, so each key carries the
part's rotation and the position that keeps the joint in place. Angles are the engine's Euler
degrees: a negative x swings a hanging limb forward. Rifle and rocket guns kick back on the shot.
"""
import json
import math
import os
import re

import parts

ANIMATIONS = os.path.join(parts.ROOT, "content", "animations")
KEYS_PER_CYCLE = 8

# The ragdoll's bones at rest (their prefab positions) and the joints they turn about.
BONES = {
    "Hips": ((0, 1.0, 0), (0, 1.0, 0)),
    "Chest": ((0, 1.35, 0), (0, 1.15, 0)),
    "Head": ((0, 1.75, 0), (0, 1.6, 0)),
    "LeftArm": ((-0.32, 1.3, 0), (-0.32, 1.52, 0)),
    "RightArm": ((0.32, 1.3, 0), (0.32, 1.52, 0)),
    "LeftLeg": ((-0.12, 0.45, 0), (-0.12, 0.88, 0)),
    "RightLeg": ((0.12, 0.45, 0), (0.12, 0.88, 0)),
}


def wave(t, length, phase=0.0, cycles=1):
    return math.sin(2 * math.pi * (cycles * t / length + phase))


def kick(t, at, length):
    """1 at the shot, easing back to 0 over a third of the clip."""
    d = (t - at) % length
    return max(0.0, 1 - d / (length / 3)) ** 2


def idle(t, n):
    breathe = wave(t, n)
    return {"Chest": ((-1.5 * breathe, 0, 0), (0, 0.008 * breathe, 0)),
            "Head": ((2 * wave(t, n, 0.2), 3 * wave(t, n, 0.1), 0), None),
            "LeftArm": ((-3 * breathe, 0, -2), None), "RightArm": ((-3 * breathe, 0, 2), None)}


def run(t, n):
    swing = wave(t, n)
    bob = abs(wave(t, n))
    return {"Hips": ((0, 6 * swing, 0), (0, 0.05 * bob, 0)),
            "Chest": ((10, -8 * swing, 0), (0, 0.05 * bob, 0)),
            "Head": ((-6, 0, 0), (0, 0.05 * bob, 0)),
            "LeftLeg": ((-32 * swing, 0, 0), (0, 0.05 * bob, 0)), "RightLeg": ((32 * swing, 0, 0), (0, 0.05 * bob, 0)),
            "LeftArm": ((28 * swing, 0, -6), (0, 0.05 * bob, 0)), "RightArm": ((-28 * swing, 0, 6), (0, 0.05 * bob, 0))}


def aim(t, n, at, strength):
    """Both arms up at the gun, the right at the grip, the left reaching across to the fore-end;
    the chest rocks back with the shot."""
    k = kick(t, at, n) * strength
    return {"Chest": ((-6 * k, 0, 0), (0, 0, -0.03 * k)),
            "Head": ((-4 * k, 0, 0), (0, 0, -0.03 * k)),
            "LeftArm": ((-78 + 10 * k, 38, 0), (0, 0, -0.04 * k)),
            "RightArm": ((-70 + 10 * k, 8, 0), (0, 0, -0.04 * k)),
            "LeftLeg": ((-8, 0, 0), None), "RightLeg": ((10, 0, 0), None)}


def track(bone, rotation, offset):
    rest, joint = BONES[bone]
    q = parts.quat_euler(rotation)
    d = parts.qrot(q, tuple(rest[i] - joint[i] for i in range(3)))
    off = offset or (0, 0, 0)
    return [round(joint[i] + d[i] + off[i], 4) for i in range(3)]


def clip(pose, length, cycles=1):
    """Samples a pose function into keys: `cycles` loops of KEYS_PER_CYCLE keys, ending on the first."""
    count = KEYS_PER_CYCLE * cycles
    tracks = {}
    for i in range(count + 1):
        t = length * i / count
        for bone, (rot, off) in pose(t % length if i < count else 0.0).items():
            entry = tracks.setdefault(bone, {"bone": "Model/" + bone, "position": [], "rotation": []})
            entry["rotation"].append({"time": round(t, 4), "value": [round(a, 2) for a in rot]})
            entry["position"].append({"time": round(t, 4), "value": track(bone, rot, off)})
    return list(tracks.values())


def gun_kick(path, rest, length, at, back):
    keys = []
    for i in range(KEYS_PER_CYCLE + 1):
        t = length * i / KEYS_PER_CYCLE
        z = rest[2] - back * kick(t if i < KEYS_PER_CYCLE else 0.0, at, length)
        keys.append({"time": round(t, 4), "value": [rest[0], rest[1], round(z, 4)]})
    return {"bone": path, "position": keys}


def shot_time(state):
    events = state.get("events", [])
    return events[0]["time"] if events else 0.0


def soldier_clips(state, barrel):
    """The bone tracks of a state of a soldier with the ragdoll's bones."""
    name, n = state["name"], state["length"]
    if name == "Idle":
        return clip(lambda t: idle(t, n), n)
    if name == "Run":
        return clip(lambda t: run(t, n), n)
    at = shot_time(state)
    strength = 1.6 if name == "Fire" else 1.0
    bones = clip(lambda t: aim(t, n, at, strength), n)
    if barrel:
        bones.append(gun_kick(barrel[0], barrel[1], n, at, 0.12 * strength))
    return bones


def antitank_clips(state):
    """One rigid body: he breathes standing and rocks back on the shot."""
    n = state["length"]
    rest = (0, 0.9, 0)
    keys_p, keys_r = [], []
    for i in range(KEYS_PER_CYCLE + 1):
        t = n * i / KEYS_PER_CYCLE
        s = t if i < KEYS_PER_CYCLE else 0.0
        k = 0.0 if state["name"] == "Idle" else kick(s, shot_time(state), n)
        lift = 0.01 * wave(s, n) if state["name"] == "Idle" else 0.0
        keys_p.append({"time": round(t, 4), "value": [0, round(rest[1] + lift, 4), round(-0.08 * k, 4)]})
        keys_r.append({"time": round(t, 4), "value": [round(-7 * k, 2), 0, 0]})
    return [{"bone": "Body", "position": keys_p, "rotation": keys_r}]


def compact(text):
    """A key to a line: number lists and {time, value} pairs are not spread over lines."""
    text = re.sub(r"\[\s*(-?[\d.e-]+(?:,\s*-?[\d.e-]+)*)\s*\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    return re.sub(r'\{\s*"time": ([^,]+),\s*"value": (\[[^\]]*\])\s*\}', r'{"time": \1, "value": \2}', text)


def barrel_of(prefab):
    root = parts.load_prefab(prefab)
    gun = next((c for c in root["children"] if c.get("name") == "Gun"), None)
    for c in (gun or {}).get("children", []):
        if c.get("name") in ("Barrel", "Tube"):
            return "Gun/" + c["name"], tuple(c.get("position", [0, 0, 0]))
    return None


CONTROLLERS = {
    "army/rifleman": "army/rifleman", "army/rocketman": "army/rocketman", "army/flameguy": "army/flameguy",
    "army/antitank": "army/antitank", "enemies/rifleman": "enemies/rifleman", "enemies/rocketman": "enemies/rocketman",
}


def write_all(words=()):
    for controller, prefab in CONTROLLERS.items():
        if words and not any(w in controller for w in words):
            continue
        path = os.path.join(ANIMATIONS, controller + ".json")
        with open(path) as f:
            data = json.load(f)
        # A flame gun has nothing to kick.
        barrel = None if controller == "army/flameguy" else barrel_of(prefab)
        for state in data["states"]:
            state["bones"] = antitank_clips(state) if controller == "army/antitank" else soldier_clips(state, barrel)
        with open(path, "w") as f:
            f.write(compact(json.dumps(data, indent=1)) + "\n")
        print(f"{os.path.relpath(path, parts.ROOT)}: {len(data['states'])} clips")
