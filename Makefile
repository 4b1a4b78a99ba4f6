# Shortcuts for the two set-up commands of the README.
.PHONY: run test
run:
	scripts/run-demo.sh
test:
	scripts/test.sh
