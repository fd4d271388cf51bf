"""The sweeps: random play, kills during settings writes, assets removed in turn, system calls."""
