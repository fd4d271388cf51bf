"""The kitchen's particle descriptions and the wind streak they use: steam over the hot bowl,
the fan's air and the salt falling from the shaker."""

from pnassets import art
from pnassets.art import path
from pnassets.gen import Generator
from pnassets.particle import colour, plist

gen = Generator()


@gen.picture("Fan_Air_streak.png")
def air_streak():
    # A soft curl of moving air, drawn along +x (the system turns it along each particle's way).
    d = art.Svg(96, 40, sw=0)
    d.line(path("M8 26 C30 8 52 8 70 20 C78 26 86 24 90 16"), "white", sw=8, opacity=0.95)
    d.line(path("M20 32 C40 22 56 24 66 30"), "white", sw=5, opacity=0.7)
    return d.svg()


# Steam over the hot bowl: soft puffs that rise and fade (the scene hides it when the fan has
# cooled the bowl). A child of the bowl's front, so its numbers are in the bowl's pixels.
gen.file("Egg_Bowl_Particle.plist", plist(
    "Steam rises from the hot egg bowl: soft white puffs drifting up and fading.",
    maxParticles=24, particleLifespan=1.8, particleLifespanVariance=0.4, angle=90.0, angleVariance=12.0,
    speed=70.0, speedVariance=20.0, gravityx=6.0, sourcePositionVariancex=90.0, sourcePositionVariancey=10.0,
    startParticleSize=60.0, startParticleSizeVariance=16.0, finishParticleSize=130.0,
    finishParticleSizeVariance=20.0, rotationStartVariance=40.0, rotationEndVariance=60.0,
    textureFileName="particle_puff.png",
    **colour("startColor", 1.0, 1.0, 1.0, 0.6), **colour("finishColor", 1.0, 1.0, 1.0, 0.0)))

# The fan blows: curls of air fly down and to the left, towards the bowl on the table.
gen.file("Fan_Air.plist", plist(
    "The fan blows: curls of air fly down and to the left towards the bowl.",
    maxParticles=40, particleLifespan=0.9, particleLifespanVariance=0.15, angle=212.0, angleVariance=10.0,
    speed=460.0, speedVariance=60.0, sourcePositionVariancex=10.0, sourcePositionVariancey=50.0,
    startParticleSize=64.0, startParticleSizeVariance=12.0, finishParticleSize=90.0, rotationIsDir=True,
    textureFileName="Fan_Air_streak.png",
    **colour("startColor", 0.92, 0.97, 1.0, 0.85), **colour("finishColor", 0.92, 0.97, 1.0, 0.0)))

# One shake of the salt shaker: a little spray of grains that falls into the bowl.
gen.file("Salt_particle.plist", plist(
    "One shake of salt: a small spray of white grains falls into the bowl.",
    duration=0.25, maxParticles=40, particleLifespan=0.55, particleLifespanVariance=0.1, angle=250.0,
    angleVariance=18.0, speed=60.0, speedVariance=30.0, gravityy=-700.0, sourcePositionVariancex=6.0,
    sourcePositionVariancey=4.0, startParticleSize=8.0, startParticleSizeVariance=3.0, finishParticleSize=6.0,
    textureFileName="particle_dot.png",
    **colour("startColor", 1.0, 1.0, 1.0, 1.0), **colour("finishColor", 0.95, 0.95, 0.95, 0.4),
    startColorVarianceRed=0.03, startColorVarianceGreen=0.03))

gen.run()
