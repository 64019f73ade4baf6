# The two commands of the README:
#   make run   installs what the game needs, builds the game alone and starts it
#   make test  installs what the tests need as well, checks the formatting, builds everything
#              with warnings as errors and runs every test, normally and under
#              AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes the keys for a minute
# and a few more: make web (the game on a static page), make build, make golden, make bench, make check-memory, make fuzz,
# make format, make check-format, make install, make uninstall, make package, make clean.

SHELL := /bin/bash
, := ,
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web

# --- Debian packages ---------------------------------------------------------------------------

# What building and running the game needs.
GAME_PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libxcb-randr0-dev unifont
# What the tests, the benchmarks, the fuzzer and the memory check need besides.
TEST_PACKAGES := libpng-dev libgtest-dev libbenchmark-dev xvfb xdotool x11-utils x11-apps \
                 imagemagick libx11-dev libxtst-dev valgrind clang clang-format openbox wmctrl \
                 x11-xkb-utils x11-xserver-utils
# What the page needs: emscripten (and node, which it runs on) to build it, brotli and optipng to
# compress its files, Chromium for its tests, binaryen's wasm-dis for the asyncify test.
WEB_PACKAGES := emscripten binaryen nodejs chromium brotli optipng
# npm comes with Debian's npm package or inside another build of nodejs: either serves.
NPM_PACKAGE := $(shell command -v npm >/dev/null || echo npm)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs those of the packages $(1) that are missing.
define install
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
endef

.PHONY: setup setup-test run build build-asan icon-tool web test test-build test-asan test-fuzz \
        check-format golden bench check-memory fuzz format clean

setup:
	$(call install,$(GAME_PACKAGES))

setup-test: setup
	$(call install,$(TEST_PACKAGES) $(WEB_PACKAGES) $(NPM_PACKAGE))
	@# The page's tests drive Chromium with puppeteer-core, at the version the lock file pins;
	@# it downloads no browser.
	@[ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ] || \
	  npm ci --prefix tests/web --no-audit --no-fund
	@# The page's script is formatted by prettier and linted by eslint, at the versions
	@# package-lock.json pins.
	@[ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund

# --- The game ----------------------------------------------------------------------------------

# A first build for playing configures without the tests; a folder the tests configured is
# used as it is. The manual page comes too, for man -l.
run: setup
	[ -f $(BUILD)/build.ninja ] || \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS) --target karometteran manual_page
	./$(BUILD)/karometteran

# --- Tests -------------------------------------------------------------------------------------

# The test builds hold every target and treat a compiler warning as an error.
TEST_CONFIG := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DWERROR=ON

build: setup-test
	cmake -S . -B $(BUILD) $(TEST_CONFIG) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup-test
	cmake -S . -B $(ASAN_BUILD) $(TEST_CONFIG) -DSANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The page's icons are drawn by the desktop's icon tool: of the test build, only that is built.
icon-tool: setup-test
	cmake -S . -B $(BUILD) $(TEST_CONFIG) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target icon

# The page: the game compiled to WebAssembly by Debian's emscripten, with its static files, in
# $(WEB_BUILD)/page/, the deployable files alone. The build's own tools (fontgen) are compiled
# alike and run under node; the icon comes from the test build's icon tool. Optimised builds
# need the system's node modules (acorn).
web: icon-tool
	[ -f $(WEB_BUILD)/build.ninja ] || NODE_PATH=/usr/share/nodejs cmake -S . -B $(WEB_BUILD) \
	  -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGE_ICON_TOOL=$(abspath $(BUILD))/tools/icon \
	  -DCMAKE_TOOLCHAIN_FILE=$$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# make test's stages, in this order, each a target of its own (make test-asan runs one alone):
# the formatting, the builds, the tests of the test build (the page's included) and of the
# sanitizers' build, the Debian package's and the Windows program's, and last a minute of
# fuzzing the keys, so that every run also tries inputs no one wrote. Each stage says its name
# when it starts and how long it took; the first that fails ends the run, unless make -k test
# asked for every stage to run, which ends with the list of those that failed.
TEST_STAGES := check-format build build-asan web windows test-build test-asan test-package \
               test-windows test-fuzz
KEEP_GOING := $(findstring k,$(firstword -$(MAKEFLAGS)))
test:
	@total=$$SECONDS; failed=""; \
	for stage in $(TEST_STAGES); do \
	  echo "=== make test: $$stage"; \
	  start=$$SECONDS; \
	  if ! $(MAKE) --no-print-directory $$stage; then \
	    echo "=== make test: $$stage FAILED after $$((SECONDS - start)) s"; \
	    failed="$$failed $$stage"; \
	    [ -n "$(KEEP_GOING)" ] || exit 1; \
	  else \
	    echo "=== make test: $$stage passed in $$((SECONDS - start)) s"; \
	  fi; \
	done; \
	if [ -n "$$failed" ]; then \
	  echo "=== make test: FAILED:$$failed, after $$((SECONDS - total)) s"; \
	  exit 1; \
	fi; \
	echo "=== make test: every stage passed in $$((SECONDS - total)) s"

test-build: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

TEST_FUZZ_SECONDS ?= 60
test-fuzz: setup-test
	FUZZ_BUILD=$(abspath $(FUZZ_BUILD)) JOBS=1 bash fuzz/run.sh $(TEST_FUZZ_SECONDS)

# Fails, naming the files, when a file of the code is not as clang-format writes it, or a file
# of the page's script not as prettier writes it or not as eslint wants it.
PAGE_SCRIPT = $$(git ls-files 'web/*.js' 'web/*.js.in') eslint.config.mjs
check-format: setup-test
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	node_modules/.bin/prettier --check $(PAGE_SCRIPT)
	node_modules/.bin/eslint --max-warnings 0 $(PAGE_SCRIPT)

format: setup-test
	clang-format -i $$(git ls-files '*.cpp' '*.h')
	node_modules/.bin/prettier --write --log-level warn $(PAGE_SCRIPT)

# Rewrites the golden screens from what the game draws now; review them before committing.
golden: build
	UPDATE_GOLDEN=1 ./$(BUILD)/game_tests --gtest_filter='Golden*'

# --- Benchmarks, memory, fuzzing ---------------------------------------------------------------

# Every benchmark, with its figures beside their targets: the microbenchmarks, then the game in
# its real window against a bare SDL2 program, both under Xvfb, then the page in headless
# Chromium.
bench: build web
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target micro_bench keep_bench xbench sdl_reference xlib_floor
	WEB_BUILD=$(WEB_BUILD) bash bench/run.sh $(BENCH_BUILD) $(BUILD)/karometteran

# The test binaries under valgrind's memcheck, then the game itself in a window under Xvfb: any
# leak or invalid access fails. Takes minutes: every replay step is three pauses of 3,000,001
# counts, each far slower under valgrind.
VALGRIND := valgrind -q --error-exitcode=1 --leak-check=full
check-memory: build
	$(VALGRIND) ./$(BUILD)/screen_tests
	$(VALGRIND) ./$(BUILD)/game_tests
	$(VALGRIND) ./$(BUILD)/soak_tests --gtest_filter='Invariants.*:HostileKeys.*'
	$(VALGRIND) ./$(BUILD)/soak --keys 2000 --seed 5
	bash tests/window/memcheck_game.sh $(BUILD) .

# The key fuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer) for a bounded time, in
# build-fuzz/: make fuzz FUZZ_SECONDS=600 FUZZ_JOBS=8
FUZZ_SECONDS ?= 120
FUZZ_JOBS ?= 1
fuzz: setup-test
	FUZZ_BUILD=$(abspath $(FUZZ_BUILD)) JOBS=$(FUZZ_JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

# --- Clean-up ----------------------------------------------------------------------------------

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

# --- Installing and packaging ------------------------------------------------------------------
#   make install     the game, its menu entry, icons, metainfo and manual page under PREFIX
#                    (DESTDIR respected): make install PREFIX=/usr DESTDIR=$PWD/stage; the release
#                    build of $(INSTALL_BUILD), stripped
#   make uninstall   removes exactly the files make install puts there (same PREFIX, DESTDIR)
#   make package     the Debian source package and the binary package built from debian/ by
#                    dpkg-buildpackage in build-package/, from a copy of the checkout's files;
#                    reproducibly: two clones of the same commit give the same bytes
#   make package-chroot  the source package built again by dpkg-buildpackage in a minimal
#                    Debian 12 chroot made by mmdebstrap, which gets only what debian/control's
#                    Build-Depends name; the chroot is kept in build-chroot/
# make test also installs the package (into a scratch root, and on the machine where it may),
# checks what is installed, runs its autopkgtests and builds it in the chroot.
PREFIX ?= /usr/local
INSTALL_BUILD ?= build-release
PACKAGE_BUILD ?= build-package
# What making the package needs besides the game's packages (debian/control's Build-Depends),
# and what checking it needs.
PACKAGE_PACKAGES := dpkg-dev debhelper file libx11-dev libxcb1-dev libxext-dev pkgconf
TEST_PACKAGES += desktop-file-utils appstream lintian man-db groff-base devscripts autopkgtest \
                 xauth mmdebstrap
# The strip of make install, as Debian's dh_strip strips.
STRIP_PROGRAM := strip --remove-section=.comment --remove-section=.note

.PHONY: install uninstall package package-chroot setup-package test-package clean-package

$(INSTALL_BUILD)/build.ninja:
	cmake -S . -B $(INSTALL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

install: setup $(INSTALL_BUILD)/build.ninja
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(INSTALL_BUILD) --prefix "$(PREFIX)" --strip
	$(STRIP_PROGRAM) "$(DESTDIR)$(PREFIX)/games/karometteran"

# The files are those the install rules name, learnt by installing into a scratch folder; the
# folders are left, but for the game's own documentation folder.
uninstall: setup $(INSTALL_BUILD)/build.ninja
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	@scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	DESTDIR="$$scratch" cmake --install $(INSTALL_BUILD) --prefix "$(PREFIX)" >/dev/null && \
	cd "$$scratch" && find . -type f -printf '%P\n' | sort | while read -r file; do \
	  if [ -e "$(DESTDIR)/$$file" ]; then rm -v -- "$(DESTDIR)/$$file"; fi; \
	done; \
	rmdir --ignore-fail-on-non-empty "$(DESTDIR)$(PREFIX)/share/doc/karometteran" 2>/dev/null || true

setup-package: setup
	$(call install,$(PACKAGE_PACKAGES))

# The package is built from a copy of the checkout, without what debian/source/options keeps out
# of the source package (build folders, modules, version control), so that dpkg-buildpackage
# leaves its files in $(PACKAGE_BUILD)/. Its times are debian/changelog's last entry's, as
# dpkg-buildpackage sets SOURCE_DATE_EPOCH: the same in the checkout, in a clone and in the
# chroot, which has no history to read.
PACKAGE_VERSION = $(shell dpkg-parsechangelog -l debian/changelog -S Version)
PACKAGE_SOURCE = $(PACKAGE_BUILD)/karometteran-$(PACKAGE_VERSION)
package: setup-package
	rm -rf $(PACKAGE_BUILD) && mkdir -p $(PACKAGE_SOURCE)
	tar -cf - --exclude-vcs $$(sed -n 's/^tar-ignore = \(.*\)/--exclude=\1/p' debian/source/options) . | \
	  tar -xf - -C $(PACKAGE_SOURCE)
	cd $(PACKAGE_SOURCE) && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="parallel=$(JOBS)" \
	  dpkg-buildpackage -us -uc >../dpkg-buildpackage.log 2>&1 || \
	  { tail -n 40 ../dpkg-buildpackage.log; exit 1; }
	@ls $(PACKAGE_BUILD)/*.deb

# The chroot and the packages it downloads are kept in $(CHROOT_BUILD)/ between runs.
CHROOT_BUILD ?= build-chroot
CHROOT_PACKAGES := mmdebstrap devscripts
CHROOT_BUILD_COMMAND = JOBS=$(JOBS) bash packaging/chroot_build.sh \
  $(PACKAGE_BUILD)/karometteran_$(PACKAGE_VERSION).dsc $(CHROOT_BUILD)
package-chroot: package
	$(call install,$(CHROOT_PACKAGES))
	$(CHROOT_BUILD_COMMAND)

# The package's checks, its autopkgtests, and its build in the chroot.
test-package: build package
	bash tests/package/package_test.sh $(BUILD) . $(PACKAGE_BUILD)
	bash tests/package/autopkgtest.sh $(PACKAGE_BUILD)
	$(CHROOT_BUILD_COMMAND)

clean: clean-package
clean-package:
	rm -rf $(PACKAGE_BUILD) $(INSTALL_BUILD) $(CHROOT_BUILD)

# --- Wayland and Windows -----------------------------------------------------------------------
# The window on a Wayland desktop is tested under a Weston nested in Xvfb.
TEST_PACKAGES += weston
# The Windows program: cross-compiled by Debian's mingw-w64 in $(WINDOWS_BUILD)/, against the
# SDL2 of Debian's own source package (fetched by apt-get source through a private apt
# configuration, which dpkg-dev unpacks) cross-built once into $(WINDOWS_BUILD)/sdl2/; the build
# tools (fontgen, icon) come from the test build, of which only they are built; make test runs
# its tests under Debian's Wine, with the test build's render for the screens they expect.
# -O2: at -O3 mingw's GCC 12 warns falsely of overlapping copies inside std::string.
WINDOWS_BUILD ?= build-windows
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine64 dpkg-dev locales

.PHONY: windows setup-windows test-windows clean-windows

setup-windows: setup-test
	$(call install,$(WINDOWS_PACKAGES))

windows: setup-windows icon-tool
	JOBS=$(JOBS) bash packaging/windows/sdl2.sh $(WINDOWS_BUILD)
	[ -f $(WINDOWS_BUILD)/game/build.ninja ] || cmake -S . -B $(WINDOWS_BUILD)/game -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DWERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath packaging/windows/mingw.cmake) \
	  -DHOST_TOOLS=$(abspath $(BUILD))/tools \
	  -DSDL2_DIR=$(abspath $(WINDOWS_BUILD))/sdl2/prefix/lib/cmake/SDL2 \
	  -DWINDOWS_ZIP_DIR=$(abspath $(WINDOWS_BUILD)) >/dev/null
	cmake --build $(WINDOWS_BUILD)/game -j $(JOBS)

test-windows: windows build
	ctest --test-dir $(WINDOWS_BUILD)/game --output-on-failure -j $(JOBS)

clean: clean-windows
clean-windows:
	rm -rf $(WINDOWS_BUILD)
