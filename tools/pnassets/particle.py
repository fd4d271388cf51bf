"""Particle descriptions written as the XML property lists particle editors export."""

# Keys every description carries, with neutral values; each effect overrides some.
BASE = {
    "duration": -1.0, "maxParticles": 60, "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "emitterType": 0, "angle": 270.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0, "rotationIsDir": False,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 20.0, "startParticleSizeVariance": 0.0, "finishParticleSize": -1.0,
    "finishParticleSizeVariance": 0.0, "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771, "textureFileName": "particle_dot.png",
}

INTS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}


def plist(comment, **over):
    keys = dict(BASE)
    for k, v in over.items():
        if k not in keys:
            raise SystemExit("unknown particle key " + k)
        keys[k] = v
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             "<!-- %s -->" % comment, '<plist version="1.0">', "<dict>"]
    for k, v in keys.items():
        lines.append("    <key>%s</key>" % k)
        if isinstance(v, bool):
            lines.append("    <%s/>" % ("true" if v else "false"))
        elif isinstance(v, str):
            lines.append("    <string>%s</string>" % v)
        elif k in INTS:
            lines.append("    <integer>%d</integer>" % v)
        else:
            lines.append("    <real>%s</real>" % repr(float(v)))
    lines += ["</dict>", "</plist>", ""]
    text = "\n".join(lines)

    def write(path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return write


def colour(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}
