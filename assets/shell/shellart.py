# Moved to tools/pnassets/shellart.py (`from pnassets import shellart`); kept for generators that still load it here.
import sys
from pnassets import shellart
sys.modules[__name__] = shellart
