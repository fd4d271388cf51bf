"""The daycare's particle descriptions and the smell line they use: the smell over
the soiled diaper, the sparkle of a treated spot, the puff of powder, the hair
dryer's warm air and the shine of a combed lock."""

from pnassets import art
from pnassets.art import path
from pnassets.gen import Generator
from pnassets.particle import colour, plist

gen = Generator()


@gen.picture("particle_smell.png")
def smell_line():
    # A wavy rising line, white with a dark edge so the description's colour tints it.
    d = art.Svg(48, 96, sw=4)
    wave = path("M24 82 C8 68 40 58 24 46 C10 34 40 24 24 14")
    d.line(wave, "outline", sw=16)
    d.line(wave, "#ffffff", sw=9)
    return d.svg()


# Smell over the soiled diaper: green wavy lines drift up and fade, for as long as the diaper is on.
gen.file("smellyParts.plist", plist(
    "Smell over the soiled diaper: green wavy lines that rise, sway and fade.",
    maxParticles=7, particleLifespan=1.4, particleLifespanVariance=0.3, angle=90.0, angleVariance=14.0,
    speed=70.0, speedVariance=14.0, sourcePositionVariancex=70.0, sourcePositionVariancey=10.0,
    tangentialAccelVariance=30.0, startParticleSize=32.0, startParticleSizeVariance=6.0, finishParticleSize=46.0,
    rotationStartVariance=14.0, rotationEndVariance=20.0, textureFileName="particle_smell.png",
    **colour("startColor", 0.55, 0.82, 0.35, 0.75), **colour("finishColor", 0.7, 0.88, 0.45, 0.0)))

# A treated spot is clean: a small ring of white and yellow sparkles.
gen.file("cleanParticles.plist", plist(
    "A red spot is gone: a little ring of white and pale yellow sparkles.",
    duration=0.15, maxParticles=24, particleLifespan=0.7, particleLifespanVariance=0.15, angleVariance=180.0,
    speed=110.0, speedVariance=30.0, radialAcceleration=-80.0, startParticleSize=30.0,
    startParticleSizeVariance=8.0, finishParticleSize=6.0, rotationEndVariance=180.0,
    textureFileName="particle_sparkle.png",
    **colour("startColor", 1.0, 1.0, 0.9, 1.0), **colour("finishColor", 1.0, 0.95, 0.6, 0.0),
    startColorVarianceBlue=0.2))

# Powder shaken onto the belly: soft white puffs that spread and settle.
gen.file("powderDust.plist", plist(
    "Baby powder lands on the belly: soft white puffs that spread out and fade.",
    duration=0.3, maxParticles=36, particleLifespan=1.0, particleLifespanVariance=0.25, angle=90.0,
    angleVariance=180.0, speed=50.0, speedVariance=25.0, gravityy=-20.0, sourcePositionVariancex=40.0,
    sourcePositionVariancey=16.0, startParticleSize=34.0, startParticleSizeVariance=10.0, finishParticleSize=64.0,
    finishParticleSizeVariance=12.0, rotationStartVariance=180.0, textureFileName="particle_puff.png",
    **colour("startColor", 1.0, 1.0, 1.0, 0.85), **colour("finishColor", 1.0, 0.97, 0.92, 0.0)))

# The hair dryer blows: pale warm puffs stream out of the nozzle to the left (a child of the
# dryer, which the scene shows and hides; it runs the whole scene long).
gen.file("hairdryer.plist", plist(
    "The hair dryer blows: pale warm puffs and a few streaks stream out of the nozzle.",
    maxParticles=40, particleLifespan=0.45, particleLifespanVariance=0.1, angle=188.0, angleVariance=10.0,
    speed=330.0, speedVariance=60.0, sourcePositionVariancey=14.0, startParticleSize=28.0,
    startParticleSizeVariance=8.0, finishParticleSize=70.0, finishParticleSizeVariance=16.0,
    rotationStartVariance=180.0, textureFileName="particle_puff.png",
    **colour("startColor", 1.0, 0.96, 0.88, 0.6), **colour("finishColor", 0.9, 0.96, 1.0, 0.0)))

# A comb stroke: a few twinkles along the hair (placed on the hair by the scene).
gen.file("comb_shine.plist", plist(
    "The hair shines where the comb went: a few twinkles along the locks.",
    duration=0.3, maxParticles=14, particleLifespan=0.8, particleLifespanVariance=0.15, angle=90.0,
    angleVariance=60.0, speed=30.0, speedVariance=15.0, sourcePositionVariancex=80.0,
    sourcePositionVariancey=16.0, startParticleSize=44.0, startParticleSizeVariance=10.0, finishParticleSize=10.0,
    rotationEndVariance=120.0, textureFileName="particle_sparkle.png",
    **colour("startColor", 1.0, 0.98, 0.8, 1.0), **colour("finishColor", 1.0, 0.9, 0.5, 0.0)))

gen.run()
