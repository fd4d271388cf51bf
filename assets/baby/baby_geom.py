# Moved to tools/pnassets/baby_geom.py (`from pnassets import baby_geom`); kept for generators that still load it here.
import sys
from pnassets import baby_geom
sys.modules[__name__] = baby_geom
