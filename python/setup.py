# SPDX-License-Identifier: Apache-2.0
"""Builds the ecc200 wheel with libecc200 and its renderer inside.

The libraries come from ECC200_LIBDIR, the directory holding
libecc200.so.1 and libecc200_render.so.1 (a CMake build's lib/
directory, or an installed LIBDIR). `cmake --build build --target wheel`
sets it; by hand:

    ECC200_LIBDIR=$PWD/build/lib python3 -m pip wheel --no-build-isolation \
        --no-deps -w dist ./python
"""
import os
import shutil

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # building an sdist without wheel
    bdist_wheel = None

LIBRARIES = ("libecc200.so.1", "libecc200_render.so.1")


class BuildWithLibraries(build_py):
    """Copies the shared libraries into the package, and a _location.py that
    points the module at them."""

    def run(self):
        super().run()
        libdir = os.environ.get("ECC200_LIBDIR")
        if not libdir:
            here = os.path.dirname(os.path.abspath(__file__))
            libdir = os.path.join(here, os.pardir, "build", "encoder")
        target = os.path.join(self.build_lib, "ecc200")
        for name in LIBRARIES:
            source = os.path.join(libdir, name)
            if not os.path.exists(source):
                raise SystemExit(
                    f"ecc200: {source} not found; build the libraries first "
                    "(cmake --build build --target ecc200_shared ecc200_render_shared) "
                    "and set ECC200_LIBDIR to the directory holding them")
            # Copy the file the symlink names, under the soname the module loads.
            shutil.copyfile(os.path.realpath(source), os.path.join(target, name))
        with open(os.path.join(target, "_location.py"), "w") as f:
            f.write('# Written by setup.py: the libraries lie inside the package.\n'
                    f'LIBDIR = "."\nSONAME = "{LIBRARIES[0]}"\nRENDER_SONAME = "{LIBRARIES[1]}"\n')


commands = {"build_py": BuildWithLibraries}
if bdist_wheel is not None:
    class PlatformWheel(bdist_wheel):
        """The wheel holds native libraries: one platform, any Python 3."""

        def get_tag(self):
            _, _, platform = super().get_tag()
            return "py3", "none", platform

    commands["bdist_wheel"] = PlatformWheel



class NativeDistribution(Distribution):
    """Native libraries inside: the files go to platlib, not purelib."""

    def has_ext_modules(self):
        return True


setup(cmdclass=commands, distclass=NativeDistribution)
