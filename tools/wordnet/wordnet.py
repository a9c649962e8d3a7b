"""Reads WordNet's noun database (the data.noun and index.noun files of WordNet 3.0) and its sense
counts (cntlist.rev): synsets with their lemmas, their hyponyms and how often each sense was seen."""

import os


class Synset:
    __slots__ = ("offset", "lexfile", "lemmas", "hypernyms", "hyponyms", "name", "instance", "usages")

    def __init__(self, offset, lexfile, lemmas, hypernyms, hyponyms, instance, usages):
        self.offset = offset
        self.lexfile = lexfile
        self.lemmas = lemmas  # [(lemma, lex_id)], in WordNet's order
        self.hypernyms = hypernyms
        self.hyponyms = hyponyms  # class hyponyms only: instances are named things (proper names)
        self.name = None  # "dog.n.01", filled from the index
        self.instance = instance  # a named thing (a city, a person): its lemmas are proper names
        self.usages = usages  # usage domains the synset belongs to (slang, ethnic slurs, ...)


class Nouns:
    def __init__(self, folder):
        self.synsets = {}
        self.senses = {}  # lemma -> [offset, ...] in sense order (most frequent first)
        self.counts = {}  # sense key -> times tagged in the sense-tagged corpora
        self._read_data(os.path.join(folder, "data.noun"))
        self._read_index(os.path.join(folder, "index.noun"))
        self._read_counts(os.path.join(folder, "cntlist.rev"))

    def _read_data(self, path):
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue  # licence header
                fields = line.split(" | ")[0].split()
                offset, lexfile = fields[0], int(fields[1])
                count = int(fields[3], 16)
                lemmas = []
                i = 4
                for _ in range(count):
                    lemmas.append((fields[i], int(fields[i + 1], 16)))
                    i += 2
                pointers = int(fields[i])
                i += 1
                hypernyms, hyponyms, usages = [], [], []
                instance = False
                for _ in range(pointers):
                    symbol, target, pos = fields[i], fields[i + 1], fields[i + 2]
                    i += 4
                    if symbol == "@i":
                        instance = True
                    if symbol == ";u":
                        usages.append(target)
                    if pos != "n":
                        continue
                    if symbol == "@":
                        hypernyms.append(target)
                    elif symbol == "~":
                        hyponyms.append(target)
                self.synsets[offset] = Synset(offset, lexfile, lemmas, hypernyms, hyponyms, instance,
                                               usages)

    def _read_index(self, path):
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                fields = line.split()
                lemma = fields[0]
                pointers = int(fields[3])
                sense_count = int(fields[2])
                offsets = fields[6 + pointers:6 + pointers + sense_count]
                self.senses[lemma] = offsets
                for n, offset in enumerate(offsets, 1):
                    s = self.synsets[offset]
                    if s.name is None and s.lemmas[0][0].lower() == lemma:
                        s.name = "%s.n.%02d" % (lemma, n)
        for s in self.synsets.values():
            if s.name is None:
                first = s.lemmas[0][0].lower()
                n = self.senses[first].index(s.offset) + 1
                s.name = "%s.n.%02d" % (first, n)

    def _read_counts(self, path):
        with open(path, encoding="latin-1") as f:
            for line in f:
                key, _, count = line.split()
                self.counts[key] = int(count)

    def synset(self, name):
        """The synset named like "dog.n.01" (lemma, part of speech, sense number)."""
        lemma, pos, number = name.rsplit(".", 2)
        if pos != "n":
            raise KeyError(name)
        offsets = self.senses.get(lemma)
        if not offsets or int(number) > len(offsets):
            raise KeyError(name)
        return self.synsets[offsets[int(number) - 1]]

    def class_sense_rank(self, lemma, synset):
        """Where `synset` stands among the lemma's senses that are not named things, 1 for the most
        frequent; 99 when it is not one of them."""
        rank = 0
        for offset in self.senses.get(lemma.lower(), []):
            if self.synsets[offset].instance:
                continue
            rank += 1
            if offset == synset.offset:
                return rank
        return 99

    def tag_count(self, lemma, lex_id, synset):
        key = "%s%%1:%02d:%02d::" % (lemma.lower(), synset.lexfile, lex_id)
        return self.counts.get(key, 0)

    def subtree(self, root, blocked=()):
        """Every synset below `root` (itself included), skipping the subtrees of `blocked` offsets,
        in a fixed order (depth first, hyponyms in file order)."""
        out, seen, stack = [], set(), [root.offset]
        while stack:
            offset = stack.pop()
            if offset in seen or offset in blocked:
                continue
            seen.add(offset)
            out.append(self.synsets[offset])
            stack.extend(reversed(self.synsets[offset].hyponyms))
        return out
