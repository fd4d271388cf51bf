"""Particle descriptions of the toy workshop: sparks of the three loose robot wires, each in its
wire's colour, that follow the finger while a wire end is held."""

from pnassets.gen import Generator

gen = Generator()

BASE = {
    "duration": -1.0, "maxParticles": 40, "particleLifespan": 0.45, "particleLifespanVariance": 0.15,
    "emitterType": 0, "angle": 90.0, "angleVariance": 180.0, "speed": 140.0, "speedVariance": 60.0,
    "gravityx": 0.0, "gravityy": -380.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0, "rotationIsDir": False,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 6.0, "sourcePositionVariancey": 6.0,
    "startParticleSize": 34.0, "startParticleSizeVariance": 10.0, "finishParticleSize": 8.0,
    "finishParticleSizeVariance": 0.0, "rotationStart": 0.0, "rotationStartVariance": 180.0,
    "rotationEnd": 0.0, "rotationEndVariance": 360.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 1, "textureFileName": "particle_sparkle.png",
}
INTS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}


def plist(comment, start, finish):
    keys = dict(BASE)
    for prefix, (r, g, b, a) in (("startColor", start), ("finishColor", finish)):
        keys.update({prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a})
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
    text = "\n".join(lines + ["</dict>", "</plist>", ""])

    def write(path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return write


gen.file("Blue_Wire_Particle.plist", plist("The blue wire's end sparks while it is held.",
                                           (0.55, 0.8, 1.0, 1.0), (1.0, 1.0, 1.0, 0.0)))
gen.file("Red_Wire_Particle.plist", plist("The red wire's end sparks while it is held.",
                                          (1.0, 0.5, 0.45, 1.0), (1.0, 0.95, 0.6, 0.0)))
gen.file("Green_Wire_Particle.plist", plist("The green wire's end sparks while it is held.",
                                            (0.55, 1.0, 0.55, 1.0), (1.0, 1.0, 0.7, 0.0)))
gen.run()
