"""Particle descriptions of the toy workshop: sparks of the three loose robot wires, each in its
wire's colour, that follow the finger while a wire end is held."""

from pnassets.gen import Generator
from pnassets.particle import colour, plist

gen = Generator()

# What the three sparks share: a small fountain of additive sparkles that runs while it is shown.
SPARKS = dict(
    maxParticles=40, particleLifespan=0.45, particleLifespanVariance=0.15, angle=90.0, angleVariance=180.0,
    speed=140.0, speedVariance=60.0, gravityy=-380.0, sourcePositionVariancex=6.0, sourcePositionVariancey=6.0,
    startParticleSize=34.0, startParticleSizeVariance=10.0, finishParticleSize=8.0, rotationStartVariance=180.0,
    rotationEndVariance=360.0, blendFuncDestination=1, textureFileName="particle_sparkle.png",
)


def sparks(comment, start, finish):
    return plist(comment, **SPARKS, **colour("startColor", *start), **colour("finishColor", *finish))


gen.file("Blue_Wire_Particle.plist", sparks("The blue wire's end sparks while it is held.",
                                            (0.55, 0.8, 1.0, 1.0), (1.0, 1.0, 1.0, 0.0)))
gen.file("Red_Wire_Particle.plist", sparks("The red wire's end sparks while it is held.",
                                           (1.0, 0.5, 0.45, 1.0), (1.0, 0.95, 0.6, 0.0)))
gen.file("Green_Wire_Particle.plist", sparks("The green wire's end sparks while it is held.",
                                             (0.55, 1.0, 0.55, 1.0), (1.0, 1.0, 0.7, 0.0)))
gen.run()
