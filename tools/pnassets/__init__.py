"""Helpers of the asset pipeline: palette, SVG rendering, generators, sounds."""
