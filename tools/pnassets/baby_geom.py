"""Where the baby's body parts are, in skeleton units (y up, origin between the feet).

The numbers follow the places the scenes aim at when the baby node sits at scale 0.6: the
diaper around (0, 115), the belly at (0, 270), the hands at (+-265, 235), the mouth near
(0, 460), the eyes at (+-100, 588), the ears at +-205 and the hair band at y 772.
"""

# Joints (setup pose; every bone starts unrotated, so bone space is skeleton space moved).
HIP = (0, 100)
CHEST = (0, 318)
NECK = (0, 372)
SHOULDER = (-108, 318)  # left; the right side mirrors x
ELBOW = (-180, 266)
HAND = (-258, 230)  # centre of the fist
HIP_JOINT = (-68, 96)
KNEE = (-80, 24)
ANKLE = (-86, -16)
FOOT = (-98, -38)

HEAD_C = (0, 585)
HEAD_R = (218, 206)
EAR_C = (-210, 566)
EYE_C = (-100, 588)
MOUTH_C = (0, 460)
NOSE_C = (0, 525)
CHEEK_C = (-150, 498)
HAIR_ROOTS = {"Hair_Left": (-78, 786), "Hair_Top": (0, 806), "Hair_Right": (78, 786)}
TEAR_ROOT = (-112, 536)
RIBBON_C = (-108, 772)

# Outline of the bare torso: right half, top to bottom.
TORSO = [(0, 398), (64, 390), (98, 360), (112, 322), (122, 276), (136, 214), (140, 162), (130, 108),
         (100, 78), (52, 64), (0, 60)]
# Diaper: right half.
DIAPER = [(0, 216), (146, 216), (154, 176), (146, 128), (118, 92), (78, 62), (36, 44), (0, 40)]
# Clothes outlines (right halves).
TOP = [(0, 350), (48, 372), (98, 352), (120, 322), (130, 278), (142, 216), (150, 168), (112, 156), (56, 152),
       (0, 150)]
PANTS = [(0, 228), (142, 228), (154, 186), (162, 118), (166, 40), (112, 28), (62, 30), (20, 44), (0, 78)]
DRESS = [(0, 350), (48, 372), (98, 352), (120, 322), (130, 278), (138, 214), (160, 140), (184, 70), (200, 28),
         (150, 16), (76, 10), (0, 8)]
BIB_C = (0, 300)


def mirror_x(p):
    return (-p[0], p[1])
