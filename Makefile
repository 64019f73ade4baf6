# The two commands of the README:
#   make run   installs what is missing, builds and starts the game
#   make test  installs what is missing, builds and runs every test, normally and under
#              AddressSanitizer and UndefinedBehaviorSanitizer
# and a few more: make build, make golden, make bench, make check-memory, make fuzz,
# make format.

SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web

# Debian packages the build, the tests and the benchmarks need.
PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev unifont libpng-dev libgtest-dev \
            libbenchmark-dev xvfb xdotool x11-utils x11-apps imagemagick libx11-dev libxtst-dev \
            valgrind clang openbox wmctrl emscripten chromium nodejs
# npm comes with Debian's npm package or inside another nodejs build: either serves.
NPM_PACKAGE := $(shell command -v npm >/dev/null || echo npm)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test build build-asan setup web golden bench check-memory fuzz format clean

setup:
	@missing=$$(for p in $(PACKAGES) $(NPM_PACKAGE); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
	@# The page's tests drive Chromium with puppeteer-core, at the version the lock file pins;
	@# it downloads no browser.
	@[ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ] || \
	  npm ci --prefix tests/web --no-audit --no-fund

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The page: the game compiled to WebAssembly by Debian's emscripten, with its static files, in
# $(WEB_BUILD)/; its icon comes from a tool of the desktop build. The build's own tools (fontgen)
# are compiled alike and run under node. Optimised builds need the
# system's node modules (acorn) for emscripten's JavaScript passes.
export NODE_PATH := /usr/share/nodejs
web: build
	[ -f $(WEB_BUILD)/build.ninja ] || cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake \
	  -DPAGE_ICON_TOOL=$(CURDIR)/$(BUILD)/tools/page_icon
	cmake --build $(WEB_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/karometteran

# The last step fuzzes the keys for a minute, so that every run also tries inputs no one wrote.
test: build build-asan web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	JOBS=1 bash fuzz/run.sh $(TEST_FUZZ_SECONDS)

# Rewrites the golden screens from what the game draws now; review them before committing.
golden: build
	UPDATE_GOLDEN=1 ./$(BUILD)/game_tests --gtest_filter='Golden*'

# Every benchmark, with its figures beside their targets: the microbenchmarks, then the game in
# its real window against a bare SDL2 program, both under Xvfb.
bench: build
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target micro_bench xbench sdl_reference
	bash bench/run.sh $(BENCH_BUILD) $(BUILD)/karometteran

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
TEST_FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: setup
	JOBS=$(FUZZ_JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
