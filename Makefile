# The two commands a fresh machine needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup configure build test play server bench clean format format-check sanitize fuzz \
	package package-check

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	@$(MAKE) --no-print-directory setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: setup configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Only the game and the server: the tests and benchmarks wait for `make test` and `make bench`.
PLAY_TARGETS = brickvale brickvale-server

play: setup configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PLAY_TARGETS)
	@bash scripts/play.sh $(BUILD)

server: setup configure
	cmake --build $(BUILD) -j $(JOBS) --target brickvale-server
	$(BUILD)/brickvale-server --port 8787

bench: build
	@bash scripts/bench.sh $(BUILD)
	@bash scripts/setup.sh --bench
	@bash bench/server/load.sh $(BUILD)
	@bash bench/server/hostile.sh $(BUILD)

# The Debian packages brickvale and brickvale-server, in $(BUILD)/packages (cmake/Package.cmake).
package: setup configure
	cmake --build $(BUILD) -j $(JOBS) --target package

# What a distribution runs on them: the menu entry, the AppStream metainfo, lintian on both
# packages. Only the explanations of README's "Installing" section are left as information.
package-check: package
	@bash scripts/setup.sh --package
	desktop-file-validate dist/brickvale.desktop
	appstreamcli validate --no-net $(BUILD)/dist/example.brickvale.Brickvale.metainfo.xml
	lintian --fail-on error,warning $(BUILD)/packages/brickvale_*.deb $(BUILD)/packages/brickvale-server_*.deb

# Every C++ file git knows of, formatted with the project's .clang-format.
FORMAT_FILES = git ls-files -- '*.h' '*.cpp'

format:
	@$(FORMAT_FILES) | xargs clang-format -i

format-check:
	@bad=$$($(FORMAT_FILES) | xargs clang-format --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u); \
	if [ -n "$$bad" ]; then echo "not formatted (make format):"; echo "$$bad"; exit 1; fi

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD ?= build-sanitize
sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBV_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 1200

# Each fuzz target of fuzz/ for FUZZ_SECONDS, from its seed corpus in fuzz/corpus/<target>.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: setup
	@bash scripts/setup.sh --fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBV_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++-16
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
