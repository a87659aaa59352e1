# The two commands a fresh machine needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup configure build test play server bench clean format format-check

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

play: build
	@bash scripts/play.sh $(BUILD)

server: build
	$(BUILD)/brickvale-server --port 8787

bench: build
	@bash scripts/bench.sh $(BUILD)
	@bash scripts/setup.sh --bench
	@bash bench/server/load.sh $(BUILD)
	@bash bench/server/hostile.sh $(BUILD)

# Every C++ file git knows of, formatted with the project's .clang-format.
FORMAT_FILES = git ls-files -- '*.h' '*.cpp'

format:
	@$(FORMAT_FILES) | xargs clang-format -i

format-check:
	@bad=$$($(FORMAT_FILES) | xargs clang-format --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u); \
	if [ -n "$$bad" ]; then echo "not formatted (make format):"; echo "$$bad"; exit 1; fi

clean:
	rm -rf $(BUILD)
