# Moved to tools/pnassets/baby_draw.py (`from pnassets import baby_draw`); kept for generators that still load it here.
import sys
from pnassets import baby_draw
sys.modules[__name__] = baby_draw
