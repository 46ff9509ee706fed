/*
 * Turns a typed query into a tree of nodes and tests lists of words against it. The text is first
 * cut into tokens, then a recursive-descent parser builds the tree, one method per precedence
 * level: "or" binds loosest, then "and", then "not". A refusal at either stage leaves the root
 * null, and a query without a root matches nothing. Query words and text words are both
 * case-folded when split, so matching compares plain strings.
 */
#include "search/WordQuery.h"

// And and Or use both children, Not only the left, Term neither. A node owns its children, so
// dropping the root frees the tree.
struct WordQuery::Node
{
    enum class Type
    {
        Term, // words: one word, or a phrase of several in a row
        And,
        Or,
        Not
    };
    Type type = Type::Term;
    QStringList words; // case-folded; the last may end in "*"
    std::unique_ptr<Node> left, right;

    bool matches(const QStringList &text) const;
};

namespace {

using Node = WordQuery::Node;

// Both sides must be case-folded already. "de*" is compared without its star, so it matches "deus"
// and also "de" itself.
bool wordMatches(const QString &pattern, const QString &word)
{
    if (pattern.endsWith(QLatin1Char('*')))
        return word.startsWith(QStringView(pattern).chopped(1));
    return word == pattern;
}

struct Token
{
    enum class Kind
    {
        Words,
        Open,
        Close,
        And,
        Or,
        Not,
        End
    };
    Kind kind = Kind::End;
    QStringList words;
};

QStringList patternWords(const QString &text)
{
    // As wordsOf, but keeping "*" on the word it ends.
    QStringList words;
    QString word;
    for (const QChar c : text) {
        // A star counts only after a letter or digit, so a lone "*" yields no word. It also ends
        // the word: "de*us" becomes "de*" and "us".
        if (c.isLetterOrNumber() || (c == QLatin1Char('*') && !word.isEmpty())) {
            word += c;
            if (c == QLatin1Char('*')) {
                words << word.toCaseFolded();
                word.clear();
            }
        } else if (!word.isEmpty()) {
            words << word.toCaseFolded();
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word.toCaseFolded();
    return words;
}

// On success the list closes with an End token; the parser never steps past it, which keeps its
// reads inside the list. After a refusal the list is incomplete and must not be parsed.
bool tokenize(const QString &text, QList<Token> *tokens, QString *error)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            tokens->append({c == QLatin1Char('(') ? Token::Kind::Open : Token::Kind::Close, {}});
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Only the same quote character closes a phrase. For "deus est" in double quotes at i
            // = 0, end is 9 and the 8 characters between become one token of two words.
            const qsizetype end = text.indexOf(c, i + 1);
            if (end < 0) {
                *error = QStringLiteral("a phrase is not closed");
                return false;
            }
            const QStringList words = patternWords(text.mid(i + 1, end - i - 1));
            if (!words.isEmpty())
                tokens->append({Token::Kind::Words, words});
            i = end + 1;
        } else {
            qsizetype end = i;
            while (end < text.size() && !text[end].isSpace() && text[end] != QLatin1Char('(')
                && text[end] != QLatin1Char(')') && text[end] != QLatin1Char('\'') && text[end] != QLatin1Char('"'))
                ++end;
            const QString word = text.mid(i, end - i);
            const QString lower = word.toLower();
            // Operators are recognised only as whole unquoted runs, in upper or lower case; inside
            // quotes "and" is an ordinary word.
            if (lower == QLatin1String("and"))
                tokens->append({Token::Kind::And, {}});
            else if (lower == QLatin1String("or"))
                tokens->append({Token::Kind::Or, {}});
            else if (lower == QLatin1String("not"))
                tokens->append({Token::Kind::Not, {}});
            else {
                // "caritas,deus" is two words, as the engine reads it.
                for (const QString &w : patternWords(word))
                    tokens->append({Token::Kind::Words, {w}});
            }
            i = end;
        }
    }
    tokens->append({Token::Kind::End, {}});
    return true;
}

class Parser
{
public:
    explicit Parser(QList<Token> tokens)
        : m_tokens(std::move(tokens))
    {
    }

    std::unique_ptr<Node> parse(QString *error)
    {
        std::unique_ptr<Node> root = orExpression();
        // The tree must use up the tokens: "a ) b" gives a valid tree for "a" but stops at the
        // parenthesis, so it is refused.
        if (root && peek() != Token::Kind::End)
            m_error = peek() == Token::Kind::Close ? QStringLiteral("a parenthesis is closed that was not opened")
                                                   : QStringLiteral("the query does not read as words and operators");
        if (!m_error.isEmpty()) {
            *error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    Token::Kind peek() const { return m_tokens[m_at].kind; }

    static std::unique_ptr<Node> join(Node::Type type, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto node = std::make_unique<Node>();
        node->type = type;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Joins and-groups, so "a b or c" is read as (a and b) or c. Chains lean left: "a or b or c"
    // is (a or b) or c.
    std::unique_ptr<Node> orExpression()
    {
        std::unique_ptr<Node> left = andExpression();
        while (left && peek() == Token::Kind::Or) {
            ++m_at;
            std::unique_ptr<Node> right = andExpression();
            if (!right)
                return nullptr;
            left = join(Node::Type::Or, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> andExpression()
    {
        std::unique_ptr<Node> left = notExpression();
        while (left) {
            const Token::Kind k = peek();
            // A written "and" is stepped over. A word, an opening parenthesis or "not" implies one
            // and stays for notExpression() to read, so "a not b" means a and (not b).
            if (k == Token::Kind::And)
                ++m_at;
            else if (k != Token::Kind::Words && k != Token::Kind::Open && k != Token::Kind::Not)
                break;
            std::unique_ptr<Node> right = notExpression();
            if (!right)
                return nullptr;
            left = join(Node::Type::And, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> notExpression()
    {
        // Takes only the nearest operand: "not a b" is (not a) and b. The recursion allows "not
        // not a".
        if (peek() == Token::Kind::Not) {
            ++m_at;
            std::unique_ptr<Node> operand = notExpression();
            return operand ? join(Node::Type::Not, std::move(operand), nullptr) : nullptr;
        }
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        const Token &token = m_tokens[m_at];
        switch (token.kind) {
        case Token::Kind::Words: {
            ++m_at;
            auto node = std::make_unique<Node>();
            node->words = token.words;
            return node;
        }
        case Token::Kind::Open: {
            ++m_at;
            std::unique_ptr<Node> inner = orExpression();
            if (!inner)
                return nullptr;
            if (peek() != Token::Kind::Close) {
                fail(QStringLiteral("the parentheses do not pair up"));
                return nullptr;
            }
            ++m_at;
            return inner;
        }
        case Token::Kind::End:
            fail(m_at == 0 ? QStringLiteral("the query is empty") : QStringLiteral("the query ends with an operator"));
            return nullptr;
        default:
            fail(QStringLiteral("an operator stands where a word is expected"));
            return nullptr;
        }
    }

    // A null result in the grammar methods starts with a call here and is then only passed up, so
    // parse() has a reason whenever the tree is null.
    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
    }

    QList<Token> m_tokens;
    qsizetype m_at = 0;
    QString m_error;
};

} // namespace

bool WordQuery::Node::matches(const QStringList &text) const
{
    switch (type) {
    case Type::And:
        return left->matches(text) && right->matches(text);
    case Type::Or:
        return left->matches(text) || right->matches(text);
    case Type::Not:
        return !left->matches(text);
    case Type::Term:
        break;
    }
    const qsizetype n = words.size();
    // Slides the phrase along the text. For "in princ*" against "et in principio", start 0 fails
    // on "et" and start 1 matches both words, so k reaches 2. The bound keeps start + k in range
    // and rules out texts shorter than the phrase.
    for (qsizetype start = 0; start + n <= text.size(); ++start) {
        qsizetype k = 0;
        while (k < n && wordMatches(words[k], text[start + k]))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// Defined here, where Node is complete, because the unique_ptr must be able to delete it and the
// header only declares it.
WordQuery::WordQuery() = default;
WordQuery::~WordQuery() = default;
WordQuery::WordQuery(WordQuery &&) noexcept = default;
WordQuery &WordQuery::operator=(WordQuery &&) noexcept = default;

WordQuery WordQuery::parse(const QString &text, QString *error)
{
    WordQuery query;
    QList<Token> tokens;
    QString why;
    if (tokenize(text, &tokens, &why))
        query.m_root = Parser(std::move(tokens)).parse(&why);
    if (!query.m_root && error)
        *error = why;
    return query;
}

bool WordQuery::matches(const QString &text) const
{
    return matchesWords(wordsOf(text));
}

bool WordQuery::matchesWords(const QStringList &words) const
{
    return m_root && m_root->matches(words);
}

QStringList WordQuery::wordsOf(const QString &text)
{
    QStringList words;
    qsizetype start = -1;
    // Runs one step past the end so that a word touching it is closed too: in "Deus, caritas" the
    // last word starts at 6 and is cut at i = 13.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool letter = i < text.size() && text[i].isLetterOrNumber();
        if (letter && start < 0)
            start = i;
        else if (!letter && start >= 0) {
            words << text.mid(start, i - start).toCaseFolded();
            start = -1;
        }
    }
    return words;
}
