# Moved to tools/pnassets/baby_clothes.py (`from pnassets import baby_clothes`); kept for generators that still load it here.
import sys
from pnassets import baby_clothes
sys.modules[__name__] = baby_clothes
