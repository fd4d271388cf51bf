"""The bath's particle descriptions: the tap's stream, the flowers pouring from
the basket, soap bubbles at the finger, the shower's spray and the splash of
the jumping toy. Written as the property lists particle editors export."""

from pnassets.gen import Generator
from pnassets.particle import colour, plist

gen = Generator()



# The running tap: a soft blue stream falling from the spout (runs until the scene parks it).
gen.file("Nik_Blue_water_2.plist", plist(
    "The tap runs: a soft blue stream that falls from the spout into the tub.",
    maxParticles=160, particleLifespan=0.55, particleLifespanVariance=0.08, angle=270.0, angleVariance=4.0,
    speed=120.0, speedVariance=30.0, gravityy=-1300.0, sourcePositionVariancex=7.0,
    startParticleSize=30.0, startParticleSizeVariance=8.0, finishParticleSize=20.0,
    **colour("startColor", 0.62, 0.86, 1.0, 0.95), **colour("finishColor", 0.85, 0.95, 1.0, 0.5),
    startColorVarianceBlue=0.05))

# Flowers pour from the tipped basket (moved in for half a second, then parked again).
gen.file("Flower_Put.plist", plist(
    "Bath flowers pour out of the tipped basket and tumble down onto the water.",
    maxParticles=40, particleLifespan=0.9, particleLifespanVariance=0.2, angle=235.0, angleVariance=20.0,
    speed=170.0, speedVariance=50.0, gravityy=-520.0, sourcePositionVariancex=18.0, sourcePositionVariancey=10.0,
    startParticleSize=46.0, startParticleSizeVariance=12.0, finishParticleSize=38.0,
    rotationStartVariance=180.0, rotationEnd=0.0, rotationEndVariance=360.0,
    textureFileName="particle_flower.png",
    **colour("startColor", 1.0, 0.62, 0.78, 1.0), **colour("finishColor", 1.0, 0.75, 0.85, 0.6),
    startColorVarianceGreen=0.25, startColorVarianceBlue=0.2))

# Soap bubbles round the finger while it rubs: a few rise and pop.
gen.file("bubblesSoap.plist", plist(
    "Soap bubbles round the rubbing finger: a handful drift up and fade.",
    maxParticles=26, particleLifespan=1.1, particleLifespanVariance=0.3, angle=90.0, angleVariance=70.0,
    speed=45.0, speedVariance=25.0, gravityy=40.0, sourcePositionVariancex=34.0, sourcePositionVariancey=26.0,
    startParticleSize=30.0, startParticleSizeVariance=14.0, finishParticleSize=40.0,
    finishParticleSizeVariance=10.0, textureFileName="particle_bubble.png",
    **colour("startColor", 0.92, 0.97, 1.0, 0.95), **colour("finishColor", 0.85, 0.93, 1.0, 0.0)))

# The shower's spray: light drops fanning down from the head (a child of the shower sprite,
# turned by -25 degrees; the angle below is in the spray's own turned space).
gen.file("ShowerPartcle.plist", plist(
    "The hand shower sprays: a fan of light drops from the shower head.",
    maxParticles=160, particleLifespan=0.42, particleLifespanVariance=0.06, angle=228.0, angleVariance=12.0,
    speed=560.0, speedVariance=60.0, gravityy=-500.0, sourcePositionVariancex=22.0, sourcePositionVariancey=8.0,
    startParticleSize=28.0, startParticleSizeVariance=6.0, finishParticleSize=20.0,
    **colour("startColor", 0.4, 0.72, 1.0, 1.0), **colour("finishColor", 0.6, 0.85, 1.0, 0.35)))

# The jumping toy lands: a short splash that rises and falls back (over in under a second).
gen.file("water_splash.plist", plist(
    "A toy lands in the water: a short crown of drops that rises and falls back.",
    duration=0.15, maxParticles=45, particleLifespan=0.6, particleLifespanVariance=0.12, angle=90.0,
    angleVariance=55.0, speed=260.0, speedVariance=70.0, gravityy=-900.0, sourcePositionVariancex=22.0,
    startParticleSize=26.0, startParticleSizeVariance=8.0, finishParticleSize=14.0, rotationIsDir=True,
    textureFileName="particle_drop.png",
    **colour("startColor", 0.62, 0.86, 1.0, 1.0), **colour("finishColor", 0.8, 0.94, 1.0, 0.0)))

gen.run()
